// MOZAIQ: the tile and map editor.
#include <cstdio>
#include <new>
#include <string>
#include <string_view>

#include "pc/machine.h"
#include "shell/editor_state.h"
#include "shell/main_loop.h"
#include "shell/pc_adapter.h"
#include "shell/startup.h"

namespace {

constexpr std::string_view kHelp =
    "Usage: mozaiq [CELLS]\n"
    "Edits 256 tiles of 8x8 pixels in four shades and a tile map built from them,\n"
    "in a 320x200 window driven by the mouse and single keys. CELLS is the size\n"
    "of the map memory in cells (default 16384, at most 64738).\n"
    "\n"
    "Keys: f file menu, m map menu, = and - next and previous tile, arrows shift\n"
    "the tile, R X Y rotate and mirror it, c x v copy, cut and paste it,\n"
    "4 6 8 2 5 scroll the map, Esc ends the editor. See mozaiq(1) for all keys.\n"
    "\n"
    "MOZAIQ_INPUT=FILE runs without a window, every key and mouse event read\n"
    "from FILE. Exit status: 0 after Esc, 1 when no window can be opened,\n"
    "2 malformed input script, 3 input script used up.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

}  // namespace

// Answers --help and --version when they are the sole argument, before a machine is made.
// Otherwise it builds the machine, its adapter and the editor state, and lets StartUp prepare the
// state before the main loop runs on it.
int main(int argc, char** argv) {
  if (argc == 2 && argv[1] == std::string_view("--help")) {
    // The view covers a whole string literal, so data() ends in the null that fputs needs.
    std::fputs(kHelp.data(), stdout);
    return 0;
  }
  if (argc == 2 && argv[1] == std::string_view("--version")) {
    std::fputs("mozaiq 0.09\n", stdout);
    return 0;
  }
  std::string command_line;
  for (int i = 1; i < argc; ++i) {
    // StartUp takes one text, so the arguments are joined with single blanks and none in front.
    command_line += (i > 1 ? " " : "") + std::string(argv[i]);
  }
  try {
    // Declared before the adapter made from it, so it is destroyed after it.
    pc::Machine machine(pc::MachineOptions{"MOZAIQ", "MOZAIQ", "", 0});
    auto pc = mozaiq::MakeMachineAdapter(machine);
    auto state = std::make_unique<mozaiq::EditorState>();
    mozaiq::StartUp(*state, *pc, command_line);
    mozaiq::RunMainLoop(*state, *pc);
  } catch (const std::bad_alloc&) {
    // Reached when memory runs out anywhere from making the machine to the main loop.
    std::fputs("mozaiq: out of memory\n", stderr);
    return 1;
  }
  return 0;
}
