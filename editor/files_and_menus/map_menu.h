// The map menu: the core value dialog and the change of map dimensions.
#pragma once

#include "shell/editor_state.h"
#include "shell/pc_adapter.h"

namespace mozaiq {

// Key "m" of the main loop. Returns when the user leaves the menu with "e",
// Esc or Enter, after the editing screen was redrawn.
void MapMenu(EditorState& state, PcAdapter& pc);

// Asks for a core value and adds it to every map cell when it lies within
// -255..255.
void CoreValueDialog(EditorState& state, PcAdapter& pc);

// Asks for a width and a height; an entry above 0 sets the pending value,
// and the pending size becomes the map size when the map memory holds it.
void ChangeMapDims(EditorState& state, PcAdapter& pc);

}  // namespace mozaiq
