/*
 * Draws the selected tile enlarged, with the shade selector beside it, and handles presses on
 * both. A press on the canvas changes one pixel in TileSet and then refreshes the places that show
 * it: the tile set, the tile view and the map view. A press on the selector changes LeftShade or
 * RightShade, which DrawShadeSelector reads back to place its markers.
 */
#include "tiles_and_map/canvas.h"

#include "shell/overlays.h"
#include "shell/screen_layout.h"
#include "tiles_and_map/map_view.h"
#include "tiles_and_map/tile_set.h"

namespace mozaiq {

// (x, y) must lie on the canvas, since the computed row and column index the tile directly.
void PaintCanvasCell(EditorState& state, PcAdapter& pc, int x, int y, int shade) {
  const CanvasCell cell{(x - kCanvasX) / kCanvasPitch, (y - kCanvasY) / kCanvasPitch};
  if (cell == state.LastCanvasCell) {
    return;
  }
  // Overlays come off before pixels change beneath them; RedrawMapView shows the pointer again at
  // its end.
  HideOverlays(state, pc);
  state.LastCanvasCell = cell;
  state.BlinkCounter = 2999;
  state.TileSet[state.SelectedTile][cell.row][cell.column] = static_cast<Shade>(shade);
  const Point origin = TileOrigin(state.SelectedTile);
  pc.Line(origin.x + cell.column, origin.y + cell.row, origin.x + cell.column, origin.y + cell.row,
          kShadeBase + shade);
  RefreshTileView(state, pc);
  RedrawMapView(state, pc);
}

void DrawCanvas(EditorState& state, PcAdapter& pc) {
  const Tile& tile = state.TileSet[state.SelectedTile];
  for (int c = 0; c < 8; ++c) {
    for (int r = 0; r < 8; ++r) {
      const int k = kShadeBase + tile[r][c];
      const int x0 = kCanvasX + kCanvasPitch * c;
      const int y0 = kCanvasY + kCanvasPitch * r;
      pc.Line(x0, y0, x0, y0 + 5, k);
      pc.Line(x0, y0, x0 + 5, y0, k);
      // The cell's own pixels are x0 to x0 + 5, so the grid lies at x0 - 1 and x0 + 6, and
      // likewise in y.
      pc.Line(x0 - 1, y0, x0 - 1, y0 + 5, kFrame);
      pc.Line(x0 - 1, y0 - 1, x0 + 6, y0 - 1, kFrame);
      pc.Line(x0 + 5, y0, x0 + 5, y0 + 5, k);
      pc.Line(x0, y0 + 5, x0 + 5, y0 + 5, k);
      pc.Line(x0 + 6, y0, x0 + 6, y0 + 6, kFrame);
      pc.Line(x0 - 1, y0 + 6, x0 + 6, y0 + 6, kFrame);
      // The inside row by row: a fill bounded by k would stop at stray
      // pixels of k left by a freehand line.
      for (int y = y0 + 1; y < y0 + 5; ++y) {
        pc.Line(x0 + 1, y, x0 + 4, y, k);
      }
    }
  }
  DrawShadeSelector(state, pc);
}

void DrawShadeSelector(EditorState& state, PcAdapter& pc) {
  for (int s = 0; s < 4; ++s) {
    const int y0 = kShadeBoxTop + kShadeBoxPitch * s;
    const int y1 = y0 + kShadeBoxHeight - 1;
    pc.Line(kShadeBoxLeft, y0, kShadeBoxLeft, y1, kFrame);
    pc.Line(kShadeBoxLeft, y0, kShadeBoxRight, y0, kFrame);
    pc.Line(kShadeBoxRight, y0, kShadeBoxRight, y1, kFrame);
    pc.Line(kShadeBoxLeft, y1, kShadeBoxRight, y1, kFrame);
    // The inside line by line: what a fill bounded by the outline covers.
    for (int y = y0 + 1; y < y1; ++y) {
      pc.Line(kShadeBoxLeft + 1, y, kShadeBoxRight - 1, y, kShadeBase + s);
    }
    // Boxes that are not chosen get the background colour, which wipes the old marker without
    // having to remember it. The two buttons have separate columns, so both can mark the same
    // shade.
    pc.Line(kLeftMarkerX, y0, kLeftMarkerX, y1, s == state.LeftShade ? kHighlight : kBackground);
    pc.Line(kRightMarkerX, y0, kRightMarkerX, y1, s == state.RightShade ? kHighlight : kBackground);
  }
}

void ChooseShade(EditorState& state, PcAdapter& pc, Button button, int y) {
  // y must fall within the four boxes, as the result is stored unchecked. Rows between two boxes
  // count for the upper one.
  const int shade = (y - kShadeBoxTop) / kShadeBoxPitch;
  (button == Button::Left ? state.LeftShade : state.RightShade) = shade;
  HidePointer(state, pc);
  DrawShadeSelector(state, pc);
  ShowPointer(state, pc);
}

}  // namespace mozaiq
