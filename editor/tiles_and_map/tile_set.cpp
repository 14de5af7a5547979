#include "tiles_and_map/tile_set.h"

#include <algorithm>

#include "shell/overlays.h"
#include "shell/screen_layout.h"
#include "shell/screen_text.h"
#include "tiles_and_map/canvas.h"
#include "tiles_and_map/map_view.h"

namespace mozaiq {

namespace {

// The tile whose pixels cover (x, y) of the tile set area.
int TileAt(int x, int y) {
  // Integer division drops the offset inside the tile. With the origin (6, 66) and 16 tiles a row,
  // as in TileOrigin, the point (25, 80) gives row 14 / 8 = 1 and column 19 / 8 = 2, so tile 18.
  // The point must lie inside the area.
  return (y - kTileSetY) / 8 * kTilesPerRow + (x - kTileSetX) / 8;
}

void FillSelectedTile(EditorState& state, PcAdapter& pc, int shade) {
  const Point origin = TileOrigin(state.SelectedTile);
  for (int r = 0; r < 8; ++r) {
    pc.Line(origin.x, origin.y + r, origin.x + 7, origin.y + r, kShadeBase + shade);
    state.TileSet[state.SelectedTile][r].fill(static_cast<Shade>(shade));
  }
}

// Takes the tile pixels of the rectangle back from the screen, where a line
// was drawn over them.
void ReadTilePixels(EditorState& state, PcAdapter& pc, int x1, int y1, int x2, int y2) {
  // A line may leave the area; clipping keeps the tile index from TileAt within TileSet.
  x1 = std::max(x1, kTileSetX);
  y1 = std::max(y1, kTileSetY);
  x2 = std::min(x2, kTileSetRight);
  y2 = std::min(y2, kTileSetBottom);
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      const int t = TileAt(x, y);
      const int index = pc.Pixel(x, y);
      // A pixel in any colour but the four shades leaves its stored shade as it was.
      if (index >= kShadeBase && index < kShadeBase + 4) {
        state.TileSet[t][(y - kTileSetY) % 8][(x - kTileSetX) % 8] =
            static_cast<Shade>(index - kShadeBase);
      }
    }
  }
}

}  // namespace

void DrawTileSetArea(EditorState& state, PcAdapter& pc) {
  const int k = kShadeBase + state.RightShade;
  pc.Line(kTileSetX, kTileSetY, kTileSetFrameRight, kTileSetY, k);
  pc.Line(kTileSetX, kTileSetY, kTileSetX, kTileSetFrameBottom, k);
  pc.Line(kTileSetX, kTileSetFrameBottom, kTileSetFrameRight, kTileSetFrameBottom, k);
  pc.Line(kTileSetFrameRight, kTileSetY, kTileSetFrameRight, kTileSetFrameBottom, k);
  pc.FloodFill(7, 67, k, k);
  pc.Line(kTileSetFrameLeft, kTileSetFrameTop, kTileSetFrameRight, kTileSetFrameTop, kFrame);
  pc.Line(kTileSetFrameLeft, kTileSetFrameTop, kTileSetFrameLeft, kTileSetFrameBottom, kFrame);
  pc.Line(kTileSetFrameLeft, kTileSetFrameBottom, kTileSetFrameRight, kTileSetFrameBottom, kFrame);
  pc.Line(kTileSetFrameRight, kTileSetFrameTop, kTileSetFrameRight, kTileSetFrameBottom, kFrame);
  FillTileSetWithRightShade(state);
}

void FillTileSetWithRightShade(EditorState& state) {
  for (Tile& tile : state.TileSet) {
    for (auto& row : tile) {
      row.fill(static_cast<Shade>(state.RightShade));
    }
  }
}

void ShowTiles(EditorState& state, PcAdapter& pc, int first, int count) {
  pc::Screen& screen = pc.Display();
  // A range may overrun the set: first 250 with count 10 shows tiles 250 to 255.
  for (int t = std::max(first, 0); t < std::min(first + count, 256); ++t) {
    const Point origin = TileOrigin(t);
    for (int r = 0; r < 8; ++r) {
      for (int c = 0; c < 8; ++c) {
        screen.SetPixel(origin.x + c, origin.y + r,
                        static_cast<std::uint8_t>(kShadeBase + state.TileSet[t][r][c]));
      }
    }
  }
}

void SelectTileAt(EditorState& state, PcAdapter& pc, int x, int y) {
  const int t = TileAt(x, y);
  if (t == state.SelectedTile) {
    return;
  }
  state.SelectedTile = t;
  HideOverlays(state, pc);
  RefreshTileView(state, pc);
}

void RefreshTileView(EditorState& state, PcAdapter& pc) {
  SaveBoxBackground(state, pc);
  DrawCanvas(state, pc);
  DrawSelectionBox(state, pc);
  // The number before the pointer, so that the pointer's saved background
  // holds the new digits.
  pc.SetTextColour(kTextColour);
  pc.PrintText(kTileNumberRow, kTileNumberColumn, "   ");
  pc.PrintText(kTileNumberRow, kTileNumberColumn, PaddedNumber(state.SelectedTile, 3));
  ShowPointer(state, pc);
}

void CopyTile(EditorState& state, PcAdapter& pc) {
  HideOverlays(state, pc);
  state.TileClipboard = state.TileSet[state.SelectedTile];
  RefreshTileView(state, pc);
}

void CutTile(EditorState& state, PcAdapter& pc) {
  HideOverlays(state, pc);
  // Copied before the fill, which overwrites the tile.
  state.TileClipboard = state.TileSet[state.SelectedTile];
  FillSelectedTile(state, pc, state.RightShade);
  RefreshTileView(state, pc);
}

void PasteTile(EditorState& state, PcAdapter& pc) {
  HideOverlays(state, pc);
  // With an empty clipboard the tile stays, but the refresh still runs because the overlays are
  // already hidden.
  if (state.TileClipboard) {
    state.TileSet[state.SelectedTile] = *state.TileClipboard;
    ShowTiles(state, pc, state.SelectedTile, 1);
  }
  RefreshTileView(state, pc);
}

void DrawOnTileSet(EditorState& state, PcAdapter& pc, int x0, int y0, int x, int y) {
  HideOverlays(state, pc);
  pc.Line(x0, y0, x, y, kShadeBase + state.LeftShade);
  // Must come before the refresh, or the selection box and pointer could be read as tile pixels.
  ReadTilePixels(state, pc, std::min(x0, x), std::min(y0, y), std::max(x0, x), std::max(y0, y));
  RefreshTileView(state, pc);
  RedrawMapView(state, pc);
}

}  // namespace mozaiq
