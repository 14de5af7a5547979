// Any bytes as a PNG file, as they are and with their chunks' CRCs mended,
// read with the limits of both converters: a refusal must be the one its
// numbers show, and an accepted picture must hold indices its palette
// covers, 0 outside the picture. The file lives in memory and is opened by
// its /dev/fd name.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "pc/png_picture.h"
#include "pc_test/memory_file.h"

namespace {

using pc::png::Limits;
using pc::png::Refusal;
using pc::test::FuzzRequire;

using pc::test::MemoryFile;

constexpr Limits kKarvel{.max_width = 4096,
                         .max_height = 4096,
                         .crop_width = 256,
                         .crop_height = 256,
                         .max_colours = 256,
                         .transparency = pc::png::Transparency::kFirstEntryBlack};
constexpr Limits kQuadtone{.max_width = 320,
                           .max_height = 200,
                           .crop_width = 320,
                           .crop_height = 200,
                           .max_colours = 256,
                           .transparency = pc::png::Transparency::kWhite};
// Few colours allowed, so that counting past the limit is reached too.
constexpr Limits kFewColours{.max_width = 64,
                             .max_height = 64,
                             .crop_width = 16,
                             .crop_height = 8,
                             .max_colours = 4,
                             .transparency = pc::png::Transparency::kFirstEntryBlack};

void CheckAccepted(const pc::png::Picture& picture, const Limits& limits,
                   const std::vector<std::uint8_t>& indices) {
  FuzzRequire(picture.width >= 1 && picture.width <= limits.max_width && picture.height >= 1 &&
                  picture.height <= limits.max_height,
              "an accepted picture fits the limits");
  FuzzRequire(!picture.palette.empty() && picture.palette.size() <= 256, "a palette of 1..256");
  if (!picture.stored_palette) {
    FuzzRequire(static_cast<int>(picture.palette.size()) <= limits.max_colours,
                "no more colours than allowed");
    FuzzRequire(picture.colours_found == static_cast<int>(picture.palette.size()),
                "the count is the palette's");
  }
  for (int y = 0; y < limits.crop_height; ++y) {
    for (int x = 0; x < limits.crop_width; ++x) {
      const std::uint8_t index = indices[static_cast<std::size_t>(y) * limits.crop_width + x];
      if (x >= picture.width || y >= picture.height) {
        FuzzRequire(index == 0, "0 outside the picture");
      } else if (!picture.stored_palette) {
        FuzzRequire(index < picture.palette.size(), "every colour is in the palette");
      }
    }
  }
}

void Check(const std::string& name, const Limits& limits) {
  pc::dos::InputFile file(name);
  FuzzRequire(file.IsOpen(), "the file opens");
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(limits.crop_width) *
                                    limits.crop_height);
  const pc::png::ReadResult result = pc::png::Read(file, limits, indices);
  switch (result.refusal) {
    case Refusal::kNone:
      CheckAccepted(result.picture, limits, indices);
      break;
    case Refusal::kTooLarge:
      FuzzRequire(
          result.picture.width > limits.max_width || result.picture.height > limits.max_height,
          "too large is beyond the limits");
      break;
    case Refusal::kTooManyColours:
      FuzzRequire(result.picture.colours_found > limits.max_colours,
                  "too many colours are more than allowed");
      break;
    case Refusal::kDamaged:
    case Refusal::kCutShort:
    case Refusal::kReadError:
      FuzzRequire(!result.reason.empty(), "damage has a reason");
      break;
  }
}

// The same bytes with every whole chunk's CRC made right, so that changed
// bytes reach the decoder instead of failing their chunk's check.
std::vector<std::uint8_t> WithCrcsMended(std::span<const std::uint8_t> png) {
  std::vector<std::uint8_t> mended(png.begin(), png.end());
  std::size_t at = pc::png::kSignatureSize;
  while (at + 12 <= mended.size()) {
    const std::size_t length = std::size_t{mended[at]} << 24 | std::size_t{mended[at + 1]} << 16 |
                               std::size_t{mended[at + 2]} << 8 | mended[at + 3];
    if (length > mended.size() - at - 12) {
      break;
    }
    const auto crc =
        static_cast<std::uint32_t>(crc32(0, &mended[at + 4], static_cast<uInt>(length + 4)));
    for (int i = 0; i < 4; ++i) {
      mended[at + 8 + length + static_cast<std::size_t>(i)] =
          static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    }
    at += 12 + length;
  }
  return mended;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static MemoryFile file("png-picture");
  const std::span<const std::uint8_t> bytes(data, size);
  for (const std::vector<std::uint8_t>& png :
       {std::vector<std::uint8_t>(bytes.begin(), bytes.end()), WithCrcsMended(bytes)}) {
    file.Hold(png);
    for (const Limits& limits : {kKarvel, kQuadtone, kFewColours}) {
      Check(file.Name(), limits);
    }
  }
  return 0;
}
