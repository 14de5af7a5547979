// karvel-preview MAP SET COL OUT.ppm: the picture an SNES would show.
#include <iostream>
#include <string_view>

#include "pc/dos_file.h"
#include "snes_preview.h"

int main(int argc, char** argv) {
  // The count is tested first so that argv[1] exists; the string_view makes this a comparison of
  // text, not of pointers.
  if (argc == 2 && argv[1] == std::string_view("--help")) {
    std::cout << "Usage: karvel-preview MAP SET COL OUT.ppm\n"
                 "Rebuilds the 256x256 picture an SNES shows from KARVEL's screen map,\n"
                 "tile set and colour palette, and saves it as a binary PPM.\n"
                 "Exit status: 0 saved, 1 a file cannot be read or written or does not fit\n"
                 "the others, 2 wrong arguments. See karvel-preview(1).\n";
    return 0;
  }
  if (argc == 2 && argv[1] == std::string_view("--version")) {
    std::cout << "karvel-preview 1\n";
    return 0;
  }
  // Four file names plus the program name.
  if (argc != 5) {
    std::cerr << "usage: karvel-preview MAP SET COL OUT.ppm\n";
    return 2;
  }
  // Filled in argument order: 0 is the map, 1 the tile set, 2 the palette.
  std::vector<std::uint8_t> files[3];
  std::string error;
  for (int i = 0; i < 3; ++i) {
    std::optional<std::vector<std::uint8_t>> bytes = pc::dos::ReadAll(argv[1 + i], &error);
    if (!bytes) {
      std::cerr << "karvel-preview: " << argv[1 + i] << ": cannot read: " << error << "\n";
      return 1;
    }
    files[i] = std::move(*bytes);
  }
  // The files' sizes and tile numbers are checked in here, and a mismatch is explained in `error`.
  const auto rgb = snes_preview::rebuildPicture(files[0], files[1], files[2], error);
  if (!rgb) {
    std::cerr << "karvel-preview: " << error << "\n";
    return 1;
  }
  // Writing comes last, so inputs that cannot be read or do not fit together leave an existing
  // output file untouched.
  if (!pc::dos::WriteAll(argv[4], snes_preview::toPpm(*rgb), &error)) {
    std::cerr << "karvel-preview: " << argv[4] << ": cannot write: " << error << "\n";
    return 1;
  }
  return 0;
}
