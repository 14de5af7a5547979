// karvel-preview MAP SET COL OUT.ppm: the picture an SNES would show.
#include <iostream>

#include "pc/dos_file.h"
#include "snes_preview.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: karvel-preview MAP SET COL OUT.ppm\n";
    return 2;
  }
  std::vector<std::uint8_t> files[3];
  std::string error;
  for (int i = 0; i < 3; ++i) {
    std::optional<std::vector<std::uint8_t>> bytes = pc::dos::ReadAll(argv[1 + i], &error);
    if (!bytes) {
      std::cerr << "karvel-preview: cannot read " << argv[1 + i] << ": " << error << "\n";
      return 1;
    }
    files[i] = std::move(*bytes);
  }
  const auto rgb = snes_preview::rebuildPicture(files[0], files[1], files[2], error);
  if (!rgb) {
    std::cerr << "karvel-preview: " << error << "\n";
    return 1;
  }
  if (!pc::dos::WriteAll(argv[4], snes_preview::toPpm(*rgb), &error)) {
    std::cerr << "karvel-preview: cannot write " << argv[4] << ": " << error << "\n";
    return 1;
  }
  return 0;
}
