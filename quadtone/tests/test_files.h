// Building PCX files byte by byte, temporary folders, reading and writing
// files, running tools.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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
  std::vector<std::uint8_t> file(128 + data.size() + 769, 0);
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
  std::copy(data.begin(), data.end(), file.begin() + 128);
  const std::size_t palette = 128 + data.size() + 1;
  file[palette - 1] = 12;
  for (std::size_t i = 0; i < 256; ++i) {
    file[palette + 3 * i] = static_cast<std::uint8_t>(i);
    file[palette + 3 * i + 1] = static_cast<std::uint8_t>(255 - i);
    file[palette + 3 * i + 2] = static_cast<std::uint8_t>(i / 2);
  }
  return file;
}

inline PcxHeader SizedHeader(int width, int height) {
  return {0, 0, width - 1, height - 1, 8, 1};
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline bool Run(const std::string& command) {
  return std::system(command.c_str()) == 0;
}

// A binary PPM whose pixel (x, y) has colour number colour(x, y) of a
// table of `colours` distinct colours.
template <typename ColourOf>
void WritePpm(const std::string& path, int width, int height, ColourOf colour) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << width << ' ' << height << "\n255\n";
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int c = colour(x, y);
      const char rgb[3] = {static_cast<char>(c * 37 % 256), static_cast<char>(c * 11 % 256),
                           static_cast<char>(c)};
      out.write(rgb, 3);
    }
  }
}

// The RGB pixels of a PPM written by a netpbm tool (P6, maxval 255).
inline std::vector<std::uint8_t> ReadPpmPixels(const std::string& path, int* width, int* height) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> *width >> *height >> maxval;
  in.get();
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(*width) * *height * 3);
  in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  return pixels;
}

// A fresh folder, removed again at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quadtone-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot make a temporary folder");
    }
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string operator/(std::string_view name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace quadtone::testing
