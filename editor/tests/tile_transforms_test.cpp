/*
 * Checks the keys that turn, mirror, shift and erase tiles. Each transform is tried on a single
 * pixel and then repeated until the tile comes back. The tests also pin down what is redrawn: the
 * tile set and the canvas follow at once, while the map view keeps its old picture until something
 * else redraws it.
 */
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "pc/keys.h"
#include "shell/screen_layout.h"

namespace mozaiq::testing {
namespace {

class TileTransformsTest : public EditorTest {
 protected:
  void SetUp() override {
    // Inside the map view R would also replace tiles in the map, so the pointer starts where the
    // key just rotates.
    Start("", 250, 190);  // the pointer outside the map view
  }
  Tile OnePixel(int c, int r) {
    Tile tile{};
    tile[r][c] = 3;
    return tile;
  }
  void SetTile(const Tile& tile) {
    state.TileSet[0] = tile;
    ShowTiles(state, pc, 0, 1);
  }
};

TEST_F(TileTransformsTest, WhereASinglePixelGoes) {
  struct Case {
    std::string key;
    Point from, to;
  };
  // R takes (c, r) to (r, 7 - c), a quarter turn to the left: (7, 0) goes to (0, 0). X turns c
  // into 7 - c and Y does the same to r. The arrows shift by one pixel, and what leaves on one
  // side comes back on the other.
  const Case cases[] = {
      {"R", {7, 0}, {0, 0}},
      {"R", {0, 0}, {0, 7}},
      {"X", {7, 0}, {0, 0}},
      {"X", {2, 5}, {5, 5}},
      {"Y", {7, 0}, {7, 7}},
      {pc::keys::kUp, {3, 0}, {3, 7}},
      {pc::keys::kUp, {3, 4}, {3, 3}},
      {pc::keys::kDown, {3, 7}, {3, 0}},
      {pc::keys::kLeft, {0, 3}, {7, 3}},
      {pc::keys::kLeft, {5, 3}, {4, 3}},
      {pc::keys::kRight, {7, 3}, {0, 3}},
  };
  for (const Case& c : cases) {
    SetTile(OnePixel(c.from.x, c.from.y));
    Pass(c.key);
    EXPECT_EQ(state.TileSet[0], OnePixel(c.to.x, c.to.y)) << int{c.key.back()} << " " << c.from.x;
    EXPECT_EQ(TilePx(0, c.to.x, c.to.y), kShadeBase + 3);
    EXPECT_EQ(Px(6 + 7 * c.to.x + 2, 4 + 7 * c.to.y + 2), kShadeBase + 3);
  }
}

TEST_F(TileTransformsTest, RepeatedTransformsGiveTheTileBack) {
  Tile tile{};
  tile[2][1] = 3;
  tile[5][6] = 1;
  tile[3][3] = 2;
  struct Case {
    std::string key;
    int times;
  };
  for (const Case& c :
       {Case{"R", 4}, Case{"X", 2}, Case{"Y", 2}, Case{pc::keys::kUp, 8}, Case{pc::keys::kDown, 8},
        Case{pc::keys::kLeft, 8}, Case{pc::keys::kRight, 8}}) {
    SetTile(tile);
    for (int i = 0; i < c.times; ++i) {
      Pass(c.key);
      // The tile must differ until the last step, so a key that does nothing cannot pass.
      if (i + 1 < c.times) {
        ASSERT_NE(state.TileSet[0], tile) << int{c.key.back()} << " " << i;
      }
    }
    EXPECT_EQ(state.TileSet[0], tile) << int{c.key.back()};
  }
}

TEST_F(TileTransformsTest, TransformsLeaveTheMapViewStaleUntilItsNextRedraw) {
  SetTile(OnePixel(7, 0));
  Pass("5");  // the view shows the pixel at (7, 0) of each cell
  for (const std::string& key :
       std::vector<std::string>{"X", "Y", "R", pc::keys::kUp, pc::keys::kRight}) {
    SetTile(OnePixel(7, 0));
    Pass("5");
    Pass(key);
    EXPECT_NE(state.TileSet[0], OnePixel(7, 0));
    EXPECT_EQ(Px(148 + 7, 4), kShadeBase + 3) << int{key.back()};
    // These two keys make the view redraw at the same place, and the pixel is gone from (7, 0).
    Pass("6");
    Pass("4");
    EXPECT_EQ(Px(148 + 7, 4), kShadeBase) << int{key.back()};
  }
}

TEST_F(TileTransformsTest, RInsideTheMapViewAlsoReplacesThePointerCellsTile) {
  state.MapCells[0] = 9;
  state.SelectedTile = 4;
  SetTilePixel(4, 7, 0, 3);
  KeyAt(150, 6, "R");
  EXPECT_EQ(state.TileSet[4][0][0], 3);  // rotated
  EXPECT_EQ(state.MapCells[0], 4);       // and replaced
  // Outside the view the key rotates once more, from (0, 0) to (0, 7), which is row 7, column 0.
  KeyAt(250, 190, "R");
  EXPECT_EQ(state.TileSet[4][7][0], 3);
}

TEST_F(TileTransformsTest, EraseMakesEveryPixelRightShadeAndLeavesTheView) {
  // A mark in a tile that is not selected shows that the erase reaches the whole set.
  SetTilePixel(200, 1, 1, 3);
  state.RightShade = 2;
  Pass("E");
  Pass("h");  // the box off the tile set
  for (const Tile& tile : state.TileSet) {
    for (const auto& row : tile) {
      for (Shade s : row) {
        ASSERT_EQ(s, 2);
      }
    }
  }
  for (int y = 66; y <= 193; ++y) {
    for (int x = 6; x <= 133; ++x) {
      ASSERT_EQ(Px(x, y), kShadeBase + 2) << x << "," << y;
    }
  }
  EXPECT_EQ(Px(20, 20), kShadeBase + 2);  // the canvas
  EXPECT_EQ(Px(200, 100), kShadeBase);    // the map view is not redrawn
}

}  // namespace
}  // namespace mozaiq::testing
