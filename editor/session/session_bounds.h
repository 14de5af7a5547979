// How a session starts from the command line and how it ends: the files and
// the kept session are checked before the title screen, taken once the
// editing screen is up, and unsaved work is kept when the editor ends.
#pragma once

#include <optional>
#include <string>

#include "pc/dos_file.h"
#include "session/recovery.h"
#include "shell/command_line.h"
#include "shell/editor_state.h"
#include "shell/pc_adapter.h"

namespace mozaiq {

struct StartPlan {
  CommandLine line;
  std::optional<KeptSession> kept;
  std::optional<pc::dos::InputFile> tiles;
  std::optional<pc::dos::InputFile> map;
  std::string map_memory_text;  // what start-up reads the map memory size from
};

// Opens the files and reads the kept session the command line names, and
// checks the map size against the map memory. Nothing, after a line on
// standard error, when one of them is refused.
std::optional<StartPlan> PlanStart(const CommandLine& line);

// After start-up: the kept session, the map size, then the files as "1"
// and "5" load them. What the editor then holds counts as saved (but what
// the kept session had unsaved) and the undo history starts from it.
void BeginSession(EditorState& state, PcAdapter& pc, StartPlan& plan);

// When the editor ends: unsaved work is kept in a new folder, said on
// standard error; the session recovered from goes once nothing of it is
// lost. False when unsaved work could not be kept.
bool EndSession(EditorState& state);

}  // namespace mozaiq
