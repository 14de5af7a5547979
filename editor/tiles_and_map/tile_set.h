// The tile set area, the selected tile, the clipboard and freehand drawing.
#pragma once

#include "shell/editor_state.h"
#include "shell/pc_adapter.h"
#include "shell/screen_layout.h"

namespace mozaiq {

struct Point {
  int x = 0;
  int y = 0;
};

// Top-left pixel of tile t in the tile set area.
constexpr Point TileOrigin(int t) {
  return {kTileSetX + 8 * (t % kTilesPerRow), kTileSetY + 8 * (t / kTilesPerRow)};
}

// The frame, and every tile filled with RightShade (in TileSet as well).
void DrawTileSetArea(EditorState& state, PcAdapter& pc);
// Every pixel of every tile in TileSet becomes RightShade; draws nothing.
void FillTileSetWithRightShade(EditorState& state);
// Shows tiles first .. first + count - 1 of TileSet in the tile set area;
// for code that changes TileSet directly (loading a tile file).
void ShowTiles(EditorState& state, PcAdapter& pc, int first, int count);

// Left press in the tile set area.
void SelectTileAt(EditorState& state, PcAdapter& pc, int x, int y);

// Canvas, shade selector, selection box, pointer and tile number for the
// selected tile. The caller has hidden the overlays.
void RefreshTileView(EditorState& state, PcAdapter& pc);

void CopyTile(EditorState& state, PcAdapter& pc);
void CutTile(EditorState& state, PcAdapter& pc);
void PasteTile(EditorState& state, PcAdapter& pc);

// Right press in the tile set area: a line in LeftShade from (x0, y0) to
// (x, y), then the canvas and the map view are redrawn.
void DrawOnTileSet(EditorState& state, PcAdapter& pc, int x0, int y0, int x, int y);

}  // namespace mozaiq
