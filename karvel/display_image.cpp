// Decoded rows into displayImage: image row y in buffer row y, at most 256
// rows of 256 pixels, columns left of the image position left untouched.
#include <algorithm>

#include "decoder.h"
#include "karvel.h"

namespace karvel {

std::int16_t out_line(const std::uint8_t* row, int count) {
  const int end = std::min(count, kPictureSize);
  if (end < std::min<int>(imageWidth, kPictureSize)) {
    displayLineShort = true;
  }
  if (displayLine < kPictureSize && leftOffset < end) {
    std::copy(row + leftOffset, row + end, &displayImage[displayLine * kPictureSize + leftOffset]);
  }
  ++displayLine;
  return displayLine < imageHeight && displayLine < kPictureSize ? kMoreRows : kPictureFull;
}

}  // namespace karvel
