// The file menu over the map view: its lines and the dialog of each key.
#pragma once

#include "shell/editor_state.h"
#include "shell/pc_adapter.h"

namespace mozaiq {

// Key "f" of the main loop. Returns when the user leaves the menu with "e",
// Esc or Enter, after the editing screen was redrawn.
void FileMenu(EditorState& state, PcAdapter& pc);

}  // namespace mozaiq
