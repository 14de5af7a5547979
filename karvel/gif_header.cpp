// The GIF87a signature, screen descriptor, global colour table and image
// descriptor, and the byte reader the decoder uses too.
#include <algorithm>
#include <string_view>

#include "console.h"
#include "decoder.h"
#include "diagnostics.h"
#include "karvel.h"

namespace karvel {

bool reserveColourTable() {
  red = reserveBlock(numColours);
  green = reserveBlock(numColours);
  blue = reserveBlock(numColours);
  if (!red || !green || !blue) {
    printError("Error: allocating colour table memory\n");
    reportError(gifFilename, "cannot allocate memory for the colour table");
    return false;
  }
  return true;
}

namespace {

constexpr std::string_view kSignature = "GIF87a";
// Set when a global colour table follows the screen descriptor.
constexpr std::uint8_t kGlobalTableFlag = 0x80;
constexpr std::uint8_t kTableSizeField = 0x07;

// A file shorter than the signature reads as zeros past its end, which no
// signature holds.
bool readSignature() {
  std::array<std::uint8_t, kSignature.size()> signature;
  get_block(signature.data(), signature.size());
  if (std::equal(signature.begin(), signature.end(), kSignature.begin())) {
    return true;
  }
  printError("ERROR : not a GIF file\n");
  reportNotGif87a(signature.data());
  return false;
}

bool readColourTable() {
  if (!reserveColourTable()) {
    return false;
  }
  for (int i = 0; i < numColours; ++i) {
    red[i] = static_cast<std::uint8_t>(get_byte());
    green[i] = static_cast<std::uint8_t>(get_byte());
    blue[i] = static_cast<std::uint8_t>(get_byte());
  }
  return true;
}

}  // namespace

// End of file reads as 0, so callers cannot tell it from a real zero byte.
int get_byte() {
  const int c = getc_unlocked(pictureFilePtr);
  return c == EOF ? 0 : c;
}

void get_block(std::uint8_t* out, int count) {
  const std::size_t got = std::fread(out, 1, static_cast<std::size_t>(count), pictureFilePtr);
  std::fill(out + got, out + count, std::uint8_t{0});
}

// The low byte is read in a statement of its own because the operands of + may be evaluated in
// either order. Bytes 0x40, 0x01 give 64 + 256 * 1 = 320.
std::uint16_t get_word() {
  const int low = get_byte();
  return static_cast<std::uint16_t>(low + 256 * get_byte());
}

// Needs pictureFilePtr at the start of the file; on success leaves it at the image data, where the
// decoder goes on.
std::int16_t readHeaderInformation() {
  if (!readSignature()) {
    return 0;
  }
  get_word();
  get_word();
  const int flags = get_byte();
  // A size field of 3 gives 1 << 4 = 16 colours, 7 gives 256. The count is taken even without a
  // global table, since it also selects the tile format.
  numColours = static_cast<std::uint16_t>(1 << ((flags & kTableSizeField) + 1));
  if (numColours != 16 && numColours != 256) {
    printError("ERROR : this is not a 16 or 256 colour image\n");
    reportColourCount(numColours);
    return 0;
  }
  // 64 pixels at 4 or 8 bits each.
  bytesPerChar = numColours == 16 ? 32 : 64;
  get_byte();
  get_byte();
  if ((flags & kGlobalTableFlag) != 0 && !readColourTable()) {
    return 0;
  }
  get_byte();
  leftOffset = get_word();
  topOffset = get_word();
  imageWidth = get_word();
  imageHeight = get_word();
  get_byte();
  hintLargePicture();
  return 1;
}

}  // namespace karvel
