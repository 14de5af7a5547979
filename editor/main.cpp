// MOZAIQ: the tile and map editor.
#include <cstdio>
#include <new>
#include <span>
#include <string>

#include "files_and_menus/diagnostics.h"
#include "pc/dos_file.h"
#include "pc/machine.h"
#include "session/session_bounds.h"
#include "shell/command_line.h"
#include "shell/editor_state.h"
#include "shell/main_loop.h"
#include "shell/pc_adapter.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  pc::dos::IgnoreFileSizeSignal();
  std::string where;
  std::string error;
  const auto line = mozaiq::ParseCommandLine(std::span(argv + 1, argv + argc), &where, &error);
  if (!line) {
    mozaiq::ReportFileError(where, error);
    return 1;
  }
  if (mozaiq::AnswerHelpOrVersion(*line)) {
    return 0;
  }
  try {
    auto plan = mozaiq::PlanStart(*line);
    if (!plan) {
      return 1;
    }
    auto state = std::make_unique<mozaiq::EditorState>();
    pc::MachineOptions options{"MOZAIQ", "MOZAIQ", "", 0};
    options.before_stop = [&state] { mozaiq::EndSession(*state); };
    pc::Machine machine(options);
    auto pc = mozaiq::MakeMachineAdapter(machine);
    mozaiq::StartUp(*state, *pc, plan->map_memory_text);
    mozaiq::BeginSession(*state, *pc, *plan);
    mozaiq::RunMainLoop(*state, *pc);
    return mozaiq::EndSession(*state) ? 0 : 1;
  } catch (const std::bad_alloc&) {
    std::fputs("mozaiq: out of memory\n", stderr);
    return 1;
  }
}
