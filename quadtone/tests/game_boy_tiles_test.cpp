/*
 * Paints shades onto an in-memory canvas and checks the tiles, tile count and map that come out.
 * The BuildTiles tests share one path: fill the canvas, paint cells with PaintTile, set the grid
 * size and mode with Grid, call BuildTiles, then read the record. EncodeTile supplies the expected
 * tiles there, so those checks lean on EncodesBitPlanes, which compares it with literal bytes. A
 * map cell holds only the low eight bits of a tile number.
 */
#include "game_boy_tiles.h"

#include <gtest/gtest.h>

#include <set>

namespace quadtone {
namespace {

using CanvasArray = std::array<std::uint8_t, kCanvasSize>;

// Fills grid tile (tx, ty) with shades chosen per pixel.
template <typename ShadeAt>
void PaintTile(CanvasArray& canvas, int tx, int ty, ShadeAt shade_at) {
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The canvas has 320 pixels per row, so tx must stay below 40 or the tile runs into the next
      // pixel row.
      canvas[(8 * ty + y) * 320 + 8 * tx + x] = static_cast<std::uint8_t>(shade_at(x, y));
    }
  }
}

RunRecord Grid(int columns, int rows, ConversionMode mode) {
  RunRecord record;
  record.MapColumns = static_cast<std::uint16_t>(columns);
  record.MapRows = static_cast<std::uint16_t>(rows);
  record.ConversionMode = mode;
  return record;
}

TEST(GameBoyTilesTest, EncodesBitPlanes) {
  CanvasArray canvas;
  // The array starts with indeterminate bytes, so it must be filled before anything encodes it.
  canvas.fill(3);
  EXPECT_EQ(EncodeTile(canvas, 0, 0), Tile{});
  canvas.fill(0);
  Tile dark;
  dark.fill(0xFF);
  EXPECT_EQ(EncodeTile(canvas, 8, 8), dark);
  // Row 2 holds shades 0,1,2,3,0,1,2,3 and lands in bytes 4 and 5. Both planes store inverted
  // shade bits, leftmost pixel highest: the low bits give 10101010 (0xAA), the high bits 11001100
  // (0xCC).
  PaintTile(canvas, 1, 0, [](int x, int y) { return y == 2 ? x % 4 : 3; });
  const Tile tile = EncodeTile(canvas, 8, 0);
  EXPECT_EQ(tile[4], 0xAA);
  EXPECT_EQ(tile[5], 0xCC);
  EXPECT_EQ(tile[0], 0);
  EXPECT_EQ(tile[15], 0);
}

TEST(GameBoyTilesTest, GridSizeFollowsTheSourceGrid) {
  struct Case {
    Selection selection;
    int columns, rows;
  };
  // A selection counts every 8-pixel source cell it touches. Pixels 4 to 259 are only 256 wide but
  // reach cells 0 to 32, hence 33 columns.
  for (const Case& c : {Case{{0, 0, 159, 143}, 20, 18},
                        {{1, 0, 160, 143}, 21, 18},
                        {{0, 3, 7, 10}, 1, 2},
                        {{4, 0, 259, 7}, 33, 1},
                        {{0, 0, 255, 199}, 32, 25}}) {
    RunRecord record;
    record.Selection = c.selection;
    SetGridSize(record);
    EXPECT_EQ(record.MapColumns, c.columns);
    EXPECT_EQ(record.MapRows, c.rows);
  }
}

TEST(GameBoyTilesTest, NormalModeNumbersTilesRowByRow) {
  CanvasArray canvas;
  canvas.fill(3);
  for (int t = 0; t < 360; ++t) {
    // Only three patterns exist among the 360 cells, so the count below also proves that Normal
    // mode merges no duplicates.
    PaintTile(canvas, t % 20, t / 20, [&](int x, int) { return x == 0 ? t % 3 : 3; });
  }
  RunRecord record = Grid(20, 18, ConversionMode::Normal);
  BuildTiles(record, canvas);
  EXPECT_EQ(record.TileCount, 360);
  EXPECT_EQ(record.TileMap[0][13], 260 % 256);
  EXPECT_EQ(record.TileMap[19][17], 359 % 256);
  EXPECT_EQ(record.TileData[21], EncodeTile(canvas, 8, 8));
}

TEST(GameBoyTilesTest, OptimiseStoresEachTileOnceAfterTheBlankTile) {
  CanvasArray canvas;
  canvas.fill(3);
  auto a = [](int x, int y) { return (x + y) % 4; };
  auto b = [](int x, int) { return x < 4 ? 0 : 3; };
  PaintTile(canvas, 0, 0, a);
  PaintTile(canvas, 1, 0, b);
  PaintTile(canvas, 0, 1, a);
  RunRecord record = Grid(2, 2, ConversionMode::Optimise);
  BuildTiles(record, canvas);
  ASSERT_EQ(record.TileCount, 3);
  EXPECT_EQ(record.TileData[0], Tile{});
  EXPECT_EQ(record.TileData[1], EncodeTile(canvas, 0, 0));
  EXPECT_EQ(record.TileData[2], EncodeTile(canvas, 8, 0));
  EXPECT_EQ(record.TileMap[0][0], 1);
  EXPECT_EQ(record.TileMap[1][0], 2);
  EXPECT_EQ(record.TileMap[0][1], 1);
  EXPECT_EQ(record.TileMap[1][1], 0);
}

TEST(GameBoyTilesTest, OptimiseOneNonBlankTile) {
  CanvasArray canvas;
  canvas.fill(1);
  RunRecord record = Grid(1, 1, ConversionMode::Optimise);
  BuildTiles(record, canvas);
  // The blank tile takes entry 0 even though no cell uses it.
  EXPECT_EQ(record.TileCount, 2);
  EXPECT_EQ(record.TileMap[0][0], 1);
}

// 384 different tiles, none of them all shade 3, on a grid of the given width.
CanvasArray DistinctTiles(int columns) {
  CanvasArray canvas;
  canvas.fill(3);
  for (int t = 0; t < 384; ++t) {
    PaintTile(canvas, t % columns, t / columns, [&](int x, int y) {
      const int bit = y * 8 + x;
      // The values 1 to 384 need nine bits: eight in row 0 and the ninth at the start of row 1. A
      // set bit paints shade 2 and a clear one shade 0, so no tile can be blank.
      return bit < 9 ? ((t + 1) >> bit & 1) * 2 : 3;  // shades 0 or 3 spell t + 1
    });
  }
  return canvas;
}

TEST(GameBoyTilesTest, OptimiseKeepsA385thEntry) {
  const CanvasArray canvas = DistinctTiles(32);
  RunRecord record = Grid(32, 12, ConversionMode::Optimise);
  BuildTiles(record, canvas);
  ASSERT_EQ(record.TileCount, 385);
  EXPECT_EQ(record.TileData[0], Tile{});
  // The last cell is t = 11 * 32 + 31 = 383, stored one entry later because of the blank tile. Its
  // map byte is 128.
  EXPECT_EQ(record.TileData[384], EncodeTile(canvas, 31 * 8, 11 * 8));
  std::set<Tile> distinct(record.TileData.begin(), record.TileData.begin() + 385);
  EXPECT_EQ(distinct.size(), 385u);
  EXPECT_EQ(record.TileMap[31][11], 384 % 256);
  EXPECT_EQ(record.TileMap[0][0], 1);
}

TEST(GameBoyTilesTest, ThirtyThreeColumnsKeepTheirLastColumn) {
  const CanvasArray canvas = DistinctTiles(33);
  for (ConversionMode mode : {ConversionMode::Normal, ConversionMode::Optimise}) {
    RunRecord record = Grid(33, 11, mode);
    BuildTiles(record, canvas);
    EXPECT_EQ(record.TileCount, mode == ConversionMode::Normal ? 363 : 364);
    const int last = mode == ConversionMode::Normal ? 362 : 363;
    EXPECT_EQ(record.TileMap[32][10], last % 256);
    EXPECT_EQ(record.TileData[last], EncodeTile(canvas, 32 * 8, 10 * 8));
  }
}

TEST(GameBoyTilesTest, OptimiseMatchesRepeatsAnywhere) {
  CanvasArray canvas;
  canvas.fill(3);
  for (int t = 0; t < 384; ++t) {
    // Seven patterns plus the blank tile make eight entries. Rows of 24 shift the pattern by
    // three, so repeats don't line up: cell 24 uses pattern 3, entry 4.
    PaintTile(canvas, t % 24, t / 24, [&](int x, int) { return x == t % 7 ? 0 : 3; });
  }
  RunRecord record = Grid(24, 16, ConversionMode::Optimise);
  BuildTiles(record, canvas);
  EXPECT_EQ(record.TileCount, 8);
  for (int t = 0; t < 384; ++t) {
    ASSERT_EQ(record.TileMap[t % 24][t / 24], t % 7 + 1) << t;
  }
}

}  // namespace
}  // namespace quadtone
