// Building PCX files byte by byte and PPM pictures of numbered colours,
// temporary folders, reading and writing files, running tools.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "pc_test/file_fixtures.h"
#include "pc_test/ppm.h"

namespace quadtone::testing {

struct PcxHeader {
  int x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  int bits_per_pixel = 8;
  int planes = 1;
};

// Header, run-length data, the marker byte 12 and a palette where entry i is
// (i, 255 - i, i / 2).
inline std::vector<std::uint8_t> MakePcx(const PcxHeader& header,
                                         const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> file(128, 0);
  file.reserve(128 + data.size() + 769);
  file[0] = 10;
  file[1] = 5;
  file[2] = 1;
  file[3] = static_cast<std::uint8_t>(header.bits_per_pixel);
  auto word = [&](int offset, int value) {
    file[offset] = static_cast<std::uint8_t>(value & 0xFF);
    file[offset + 1] = static_cast<std::uint8_t>(value >> 8);
  };
  word(4, header.x_min);
  word(6, header.y_min);
  word(8, header.x_max);
  word(10, header.y_max);
  file[65] = static_cast<std::uint8_t>(header.planes);
  file.insert(file.end(), data.begin(), data.end());
  file.push_back(12);
  for (std::size_t i = 0; i < 256; ++i) {
    file.push_back(static_cast<std::uint8_t>(i));
    file.push_back(static_cast<std::uint8_t>(255 - i));
    file.push_back(static_cast<std::uint8_t>(i / 2));
  }
  return file;
}

inline PcxHeader SizedHeader(int width, int height) {
  return {0, 0, width - 1, height - 1, 8, 1};
}

using pc::test::ReadBytes;
using pc::test::ReadText;
using pc::test::WriteBytes;
using TempDir = pc::test::TempFolder;

inline bool Run(const std::string& command) {
  return std::system(command.c_str()) == 0;
}

// A binary PPM whose pixel (x, y) has colour number colour(x, y) of a
// table of `colours` distinct colours.
template <typename ColourOf>
void WritePpm(const std::string& path, int width, int height, ColourOf colour) {
  pc::test::RgbPicture picture{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int c = colour(x, y);
      picture.rgb.insert(picture.rgb.end(),
                         {static_cast<std::uint8_t>(c * 37 % 256),
                          static_cast<std::uint8_t>(c * 11 % 256), static_cast<std::uint8_t>(c)});
    }
  }
  pc::test::WritePpm(path, picture);
}

}  // namespace quadtone::testing
