// MOZAIQ: the tile and map editor.
#include <string>

#include "editor_state.h"
#include "main_loop.h"
#include "pc/machine.h"
#include "pc_adapter.h"
#include "startup.h"

int main(int argc, char** argv) {
  std::string command_line;
  for (int i = 1; i < argc; ++i) {
    command_line += (i > 1 ? " " : "") + std::string(argv[i]);
  }
  pc::Machine machine(pc::MachineOptions{"MOZAIQ", "MOZAIQ", "", 0});
  auto pc = mozaiq::MakeMachineAdapter(machine);
  auto state = std::make_unique<mozaiq::EditorState>();
  mozaiq::StartUp(*state, *pc, command_line);
  mozaiq::RunMainLoop(*state, *pc);
  return 0;
}
