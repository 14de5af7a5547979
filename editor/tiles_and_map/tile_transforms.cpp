#include "tiles_and_map/tile_transforms.h"

#include <cstdlib>

#include "shell/overlays.h"
#include "shell/screen_layout.h"
#include "tiles_and_map/tile_set.h"

namespace mozaiq {

namespace {

// Writes pixel (c, r) of the old tile to Destination(c, r) of the selected
// tile; every read sees the tile as it was before.
template <typename Destination>
void Rearrange(EditorState& state, PcAdapter& pc, Destination destination) {
  HideOverlays(state, pc);
  Tile& tile = state.TileSet[state.SelectedTile];
  const Tile old = tile;
  for (int c = 0; c < 8; ++c) {
    for (int r = 0; r < 8; ++r) {
      const auto [dc, dr] = destination(c, r);
      tile[dr][dc] = old[r][c];
    }
  }
  ShowTiles(state, pc, state.SelectedTile, 1);
  RefreshTileView(state, pc);
}

struct Cell {
  int column;
  int row;
};

int Wrap(int coordinate) {
  return coordinate < 0 ? 7 : coordinate > 7 ? 0 : coordinate;
}

}  // namespace

void RotateTile(EditorState& state, PcAdapter& pc) {
  Rearrange(state, pc, [](int c, int r) { return Cell{r, 7 - c}; });
}

void MirrorTile(EditorState& state, PcAdapter& pc, MirrorAxes axes) {
  Rearrange(state, pc, [axes](int c, int r) {
    return Cell{std::abs(axes.b - c), std::abs(axes.a - r)};
  });
}

void ShiftTile(EditorState& state, PcAdapter& pc, ShiftDirection direction) {
  // Pixel (c, r) takes pixel (c + dx, r + dy): the source of a destination,
  // so the pixel at (c, r) goes to (c - dx, r - dy).
  Rearrange(state, pc, [direction](int c, int r) {
    return Cell{Wrap(c - direction.dx), Wrap(r - direction.dy)};
  });
}

void EraseAllTiles(EditorState& state, PcAdapter& pc) {
  const int k = kShadeBase + state.RightShade;
  for (int y = kTileSetY; y <= kTileSetBottom; ++y) {
    pc.Line(kTileSetX, y, kTileSetRight, y, k);
  }
  FillTileSetWithRightShade(state);
  RefreshTileView(state, pc);
}

}  // namespace mozaiq
