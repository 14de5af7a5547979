// The tile grid, Game Boy tiles (two interleaved bit planes per row, low
// plane first, leftmost pixel in bit 7) and the tile map.
#pragma once

#include <cstdint>

#include "run_record.h"

namespace quadtone {

// Grid size on the source's 8-pixel grid: sets MapColumns and MapRows.
void SetGridSize(RunRecord& record);

// The tile whose top-left pixel is (x0, y0); canvas bytes are shade numbers,
// 0 the darkest (Game Boy colour 3) to 3 the lightest (colour 0).
Tile EncodeTile(ConstCanvas canvas, int x0, int y0);

// Sets TileData, TileMap and TileCount from the grid; in optimise mode each
// distinct tile is stored once after the all-zero tile that heads the set.
// The grid must hold at most kMaxGridTiles tiles.
void BuildTiles(RunRecord& record, ConstCanvas canvas);

}  // namespace quadtone
