/*
 * Makes the pointer and the selection box removable by keeping the screen under them in
 * EditorState. The pointer may lie over the box, so it comes off before the box and goes on after
 * it.
 */
#include "shell/overlays.h"

#include "shell/screen_layout.h"
#include "tiles_and_map/tile_set.h"

namespace mozaiq {

void HideOverlays(EditorState& state, PcAdapter& pc) {
  HidePointer(state, pc);
  pc.PutBlock(state.BoxX, state.BoxY, state.BoxBackground);
}

void SavePointerBackground(EditorState& state, PcAdapter& pc) {
  const int x = state.PointerX;
  const int y = state.PointerY;
  // Both corners are inclusive, so adding 9 gives 10 pixels.
  state.PointerBackground = pc.SaveBlock(x, y, x + 9, y + 9);
}

void ShowPointer(EditorState& state, PcAdapter& pc) {
  SavePointerBackground(state, pc);
  // Zero pixels in the sprite leave the screen as it is, so only the arrow shows.
  pc.OrBlock(state.PointerX, state.PointerY, state.PointerSprite);
}

void HidePointer(EditorState& state, PcAdapter& pc) {
  pc.PutBlock(state.PointerX, state.PointerY, state.PointerBackground);
}

void MovePointer(EditorState& state, PcAdapter& pc, int x, int y) {
  HidePointer(state, pc);
  state.PointerX = x;
  state.PointerY = y;
  ShowPointer(state, pc);
}

void SaveBoxBackground(EditorState& state, PcAdapter& pc) {
  const Point origin = TileOrigin(state.SelectedTile);
  // The box runs one pixel outside the tile: a tile at (6, 66) gets (5, 65) to (14, 74).
  state.BoxX = origin.x - 1;
  state.BoxY = origin.y - 1;
  state.BoxBackground = pc.SaveBlock(state.BoxX, state.BoxY, state.BoxX + 9, state.BoxY + 9);
}

// Saves nothing itself; SaveBoxBackground must have run for the same tile, or HideOverlays cannot
// remove these lines.
void DrawSelectionBox(EditorState& state, PcAdapter& pc) {
  const Point origin = TileOrigin(state.SelectedTile);
  const int bx = origin.x - 1;
  const int by = origin.y - 1;
  pc.Line(bx, by, bx, by + 9, kHighlight);
  pc.Line(bx, by, bx + 9, by, kHighlight);
  pc.Line(bx + 9, by, bx + 9, by + 9, kHighlight);
  pc.Line(bx, by + 9, bx + 9, by + 9, kHighlight);
}

}  // namespace mozaiq
