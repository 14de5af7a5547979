// KARVEL: GIF87a pictures to SNES screen map, palette and tile set.
#include <cstdio>
#include <new>
#include <string_view>

#include "command_line.h"
#include "karvel.h"
#include "pc/dos_file.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: karvel [-s] [-c] [-t] [-f] [ANSWER...]\n"
    "Converts a PNG or GIF87a picture of 16 or 256 colours into an SNES screen\n"
    "map (.MAP), palette (.COL) and tile set (.SET). It asks, in this order, for\n"
    "the picture, the map file, the palette number 1..8 (16-colour pictures only),\n"
    "the colour file and the tile set file. Words on the command line that do\n"
    "not begin with '-' answer these first, in order; the rest are read from\n"
    "standard input. An answer \".\" takes the picture's name with the output's\n"
    "extension; a name without an extension gets one.\n"
    "\n"
    "  -s  no screen map file      -c  no colour palette file\n"
    "  -t  no tile set file        -f  no matching of mirrored tiles\n"
    "  -h, --help  show this text\n"
    "  --version   show the version\n"
    "\n"
    "Examples: karvel picture . 1 . .\n"
    "          echo \"picture . 1 . .\" | karvel\n"
    "Exit status: 0 when every file asked for was written, 1 after an error.\n"
    "See karvel(1).\n";

}  // namespace

int main(int argc, char** argv) {
  pc::dos::IgnoreFileSizeSignal();
  if (karvel::answerHelpOrVersion(argc, argv, kUsage, "karvel")) {
    return 0;
  }
  try {
    return karvel::main(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("karvel: out of memory\n", stderr);
    return 1;
  }
}
