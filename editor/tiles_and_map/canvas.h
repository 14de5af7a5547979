// The magnified tile canvas and the shade selector beside it.
#pragma once

#include "shell/editor_state.h"
#include "shell/pc_adapter.h"

namespace mozaiq {

// Paints the canvas cell under (x, y) with a shade, once per cell while a
// button is held.
void PaintCanvasCell(EditorState& state, PcAdapter& pc, int x, int y, int shade);

// The 64 cells and the grid for the selected tile, then the shade selector.
void DrawCanvas(EditorState& state, PcAdapter& pc);
void DrawShadeSelector(EditorState& state, PcAdapter& pc);

// Gives the button the shade of the box under y and redraws the selector.
void ChooseShade(EditorState& state, PcAdapter& pc, Button button, int y);

}  // namespace mozaiq
