// KARVEL: GIF87a pictures to SNES screen map, palette and tile set.
#include <cstdio>
#include <new>
#include <string_view>

#include "karvel.h"

namespace {

constexpr std::string_view kHelp =
    "Usage: karvel [-s] [-c] [-t] [-f]\n"
    "Converts a GIF87a picture of 16 or 256 colours into an SNES screen map\n"
    "(.MAP), palette (.COL) and tile set (.SET). The file names are asked for on\n"
    "standard input, in this order: the GIF file, the map file, the palette\n"
    "number 1..8 (16-colour pictures only), the colour file, the tile set file.\n"
    "An answer \".\" takes the GIF name with the output's extension; a name\n"
    "without an extension gets one.\n"
    "\n"
    "  -s  no screen map file      -c  no colour palette file\n"
    "  -t  no tile set file        -f  no matching of mirrored tiles\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "Example: echo \"picture . 1 . .\" | karvel\n"
    "Exit status: 0 when every file asked for was written, 1 after an error.\n"
    "See karvel(1).\n";

}  // namespace

int main(int argc, char** argv) {
  // Both information options count only as the sole argument. Beside other words they reach
  // karvel::main, whose option scan passes over them, as their second character is a dash.
  if (argc == 2 && argv[1] == std::string_view("--help")) {
    // fputs needs a terminated string; data() gives one here because the view covers a whole
    // literal.
    std::fputs(kHelp.data(), stdout);
    return 0;
  }
  if (argc == 2 && argv[1] == std::string_view("--version")) {
    std::fputs("karvel 1\n", stdout);
    return 0;
  }
  // reserveBlock turns its own allocation failures into a null buffer, so this catches those of
  // the strings and vectors the stages build.
  try {
    return karvel::main(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("karvel: out of memory\n", stderr);
    return 1;
  }
}
