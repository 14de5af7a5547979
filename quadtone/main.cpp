// QUADTONE: PCX pictures to Game Boy tiles and tile maps.
#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "io_failure.h"
#include "pc/dos_file.h"
#include "pc/machine.h"
#include "pc_adapter.h"
#include "run_sequence.h"

namespace {

constexpr std::string_view kHelp =
    "Usage: quadtone MODE FORMAT SOURCE.PCX TILES [MAP]\n"
    "Converts a PNG or 8-bit PCX picture of at most 320x200 pixels into Game Boy\n"
    "tiles and, when MAP is given, a tile map. The picture is shown in a window,\n"
    "where the region is placed, a dither chosen and the four shade ranges tuned.\n"
    "\n"
    "MODE    n  every grid tile is stored       o  equal tiles are stored once\n"
    "FORMAT  b  binary   r  RGBDS   t  TASM   d  GBDK C\n"
    "\n"
    "Region: arrows move it, Home/End narrower/wider, PgUp/PgDn shorter/taller,\n"
    "Enter takes it. Then any key, then the dither: D checkerboard, X pattern,\n"
    "any other key none. Tuning: 1/2, 3/4, 5/6 move the three shade boundaries\n"
    "down/up, Enter writes the files.\n"
    "\n"
    "QUADTONE_INPUT=FILE runs without a window, every key read from FILE.\n"
    "Exit status: 0 converted, 1 error or usage, 2 malformed input script,\n"
    "3 input script used up.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "See quadtone(1).\n";

}  // namespace

int main(int argc, char** argv) {
  pc::dos::IgnoreFileSizeSignal();
  if (quadtone::AnswerHelpOrVersion(argc, argv, kHelp, "quadtone")) {
    return 0;
  }
  pc::Machine machine(pc::MachineOptions{
      .program = "QUADTONE",
      .window_title = "QUADTONE",
      .close_message = "quadtone: window closed, nothing was written",
      .close_status = 1,
  });
  const auto pc = quadtone::MakeMachineAdapter(machine);
  try {
    return quadtone::RunQuadtone(std::vector<std::string>(argv + 1, argv + argc), *pc);
  } catch (const quadtone::IoFailure& failure) {
    std::fflush(stdout);
    std::fprintf(stderr, "quadtone: %s\n", failure.what());
    return 1;
  } catch (const std::bad_alloc&) {
    std::fflush(stdout);
    std::fputs("quadtone: out of memory\n", stderr);
    return 1;
  }
}
