// Binary PPM pictures (P6, 8 bits a component), the form in which tests hand
// pictures to netpbm and ImageMagick and read back what those make.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "pc_test/file_fixtures.h"

namespace pc::test {

struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, row by row
  const std::uint8_t* at(int x, int y) const {
    return &rgb[3 * (static_cast<std::size_t>(y) * width + x)];
  }
};

// The picture that `bytes` hold; nothing unless they are a binary PPM of
// 8-bit components with every pixel its header counts and no more.
inline std::optional<RgbPicture> ParsePpm(std::string_view bytes) {
  std::istringstream in{std::string(bytes)};
  std::string magic;
  int max_value = 0;
  RgbPicture picture;
  in >> magic >> picture.width >> picture.height >> max_value;
  if (!in || in.get() == EOF || magic != "P6" || max_value != 255 || picture.width < 0 ||
      picture.height < 0) {
    return std::nullopt;
  }
  const std::size_t start = static_cast<std::size_t>(in.tellg());
  if (bytes.size() - start != 3 * static_cast<std::size_t>(picture.width) * picture.height) {
    return std::nullopt;
  }
  picture.rgb.assign(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end());
  return picture;
}

inline std::optional<RgbPicture> ReadPpm(const std::filesystem::path& file) {
  return ParsePpm(ReadText(file));
}

// false when the file cannot be written whole.
inline bool WritePpm(const std::filesystem::path& file, const RgbPicture& picture) {
  const std::string header =
      "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
  std::vector<std::uint8_t> bytes(header.begin(), header.end());
  bytes.insert(bytes.end(), picture.rgb.begin(), picture.rgb.end());
  return WriteBytes(file, bytes);
}

}  // namespace pc::test
