// Commands that rearrange the selected tile as a whole, and the one that
// erases every tile. None of them redraws the map view.
#pragma once

#include "shell/editor_state.h"
#include "shell/pc_adapter.h"

namespace mozaiq {

// A quarter turn anticlockwise.
void RotateTile(EditorState& state, PcAdapter& pc);
// (0, 7) mirrors left to right, (7, 0) top to bottom.
void MirrorTile(EditorState& state, PcAdapter& pc, int a, int b);
// Cyclic shift: pixel (c, r) takes pixel (c + dx, r + dy).
void ShiftTile(EditorState& state, PcAdapter& pc, int dx, int dy);
// Every pixel of every tile becomes RightShade; the caller hides the overlays.
void EraseAllTiles(EditorState& state, PcAdapter& pc);

}  // namespace mozaiq
