// karvel-preview MAP SET COL OUT.ppm: the picture an SNES would show.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

#include "snes_preview.h"

namespace {

std::optional<std::vector<std::uint8_t>> readFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: karvel-preview MAP SET COL OUT.ppm\n";
    return 2;
  }
  std::vector<std::uint8_t> files[3];
  for (int i = 0; i < 3; ++i) {
    std::optional<std::vector<std::uint8_t>> bytes = readFile(argv[1 + i]);
    if (!bytes) {
      std::cerr << "karvel-preview: cannot read " << argv[1 + i] << "\n";
      return 1;
    }
    files[i] = std::move(*bytes);
  }
  std::string error;
  const auto rgb = snes_preview::rebuildPicture(files[0], files[1], files[2], error);
  if (!rgb) {
    std::cerr << "karvel-preview: " << error << "\n";
    return 1;
  }
  const std::vector<std::uint8_t> ppm = snes_preview::toPpm(*rgb);
  std::ofstream out(argv[4], std::ios::binary);
  out.write(reinterpret_cast<const char*>(ppm.data()), static_cast<std::streamsize>(ppm.size()));
  out.close();
  if (!out) {
    std::cerr << "karvel-preview: cannot write " << argv[4] << "\n";
    return 1;
  }
  return 0;
}
