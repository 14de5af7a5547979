// A PNG picture into the state the GIF reader and decoder fill: its colour
// table as red, green and blue, padded with black to 16 or 256 entries, and
// its top-left 256x256 indices in displayImage.
#include <algorithm>

#include "diagnostics.h"
#include "karvel.h"
#include "pc/png_picture.h"

namespace karvel {

namespace {

constexpr int kLargestPng = 4096;  // pixels a side

bool reportRefusal(const pc::png::ReadResult& result) {
  switch (result.refusal) {
    case pc::png::Refusal::kNone:
      return false;
    case pc::png::Refusal::kTooLarge:
      reportPngTooLarge(result.picture.width, result.picture.height, kLargestPng);
      break;
    case pc::png::Refusal::kTooManyColours:
      reportPngColours(result.picture.colours_found);
      break;
    case pc::png::Refusal::kDamaged:
    case pc::png::Refusal::kCutShort:
    case pc::png::Refusal::kReadError:
      reportError(gifFilename, result.reason);
      break;
  }
  errorReported = true;
  return true;
}

bool takeColourTable(const pc::png::Picture& picture) {
  numColours = picture.palette.size() <= 16 ? 16 : 256;
  bytesPerChar = numColours == 16 ? 32 : 64;
  if (!reserveColourTable()) {
    return false;
  }
  for (std::size_t i = 0; i < numColours; ++i) {
    const pc::png::Rgb colour = picture.Entry(i);
    red[i] = colour.red;
    green[i] = colour.green;
    blue[i] = colour.blue;
  }
  return true;
}

}  // namespace

std::int16_t readPngPicture(pc::dos::InputFile& picture) {
  const pc::png::Limits limits{.max_width = kLargestPng,
                               .max_height = kLargestPng,
                               .crop_width = kPictureSize,
                               .crop_height = kPictureSize,
                               .max_colours = 256,
                               .transparency = pc::png::Transparency::kFirstEntryBlack};
  const pc::png::ReadResult result =
      pc::png::Read(picture, limits, std::span(displayImage.get(), kBufferSize));
  if (reportRefusal(result) || !takeColourTable(result.picture)) {
    return 0;
  }
  imageWidth = static_cast<std::uint16_t>(result.picture.width);
  imageHeight = static_cast<std::uint16_t>(result.picture.height);
  displayLine = static_cast<std::int16_t>(std::min(result.picture.height, kPictureSize));
  hintLargePicture("out.png");
  return 1;
}

}  // namespace karvel
