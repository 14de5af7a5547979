// The main loop: key table, mouse polling and press routing.
#pragma once

#include <string>

#include "shell/editor_state.h"
#include "shell/pc_adapter.h"

namespace mozaiq {

// Runs passes until Escape.
void RunMainLoop(EditorState& state, PcAdapter& pc);
// One pass; false when Escape ends the editor.
bool MainLoopPass(EditorState& state, PcAdapter& pc);

// Waits for a key or the left button; the key text, empty for the button.
std::string WaitKeyOrClick(EditorState& state, PcAdapter& pc);

}  // namespace mozaiq
