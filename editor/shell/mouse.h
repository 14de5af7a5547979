// The mouse as the editor reads it.
#pragma once

#include "shell/editor_state.h"
#include "shell/pc_adapter.h"

namespace mozaiq {

// Driver request 3 into state.Mouse: buttons, and the position capped at
// (310, 190).
void MouseStatus(EditorState& state, PcAdapter& pc);

// Driver request 0: whether a mouse is there.
bool ResetMouse(PcAdapter& pc);
// Driver request 1.
void ShowDriverPointer(PcAdapter& pc);

}  // namespace mozaiq
