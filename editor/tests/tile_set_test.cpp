/*
 * Feeds the editor mouse moves, clicks and keys and checks what they do to the tile set: selecting
 * a tile, the clipboard and lines drawn freehand. The expected pixels follow from one mapping:
 * tile t starts at (6 + 8 * (t % 16), 66 + 8 * (t / 16)), and a shade shows as kShadeBase plus its
 * value. Several tests compare the data in `state` with the pixels as well, after moving the
 * pointer away so that it does not cover them.
 */
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "shell/screen_layout.h"

namespace mozaiq::testing {
namespace {

class TileSetTest : public EditorTest {
 protected:
  // A tile with a recognisable pattern.
  static Tile Pattern(int seed) {
    // Neighbouring pixels differ along rows and columns, so a shifted copy would not compare
    // equal. With seed 2, pixel (0, 0) is 2 and the one below it is (3 + 2) % 4 = 1.
    Tile tile{};
    for (int r = 0; r < 8; ++r) {
      for (int c = 0; c < 8; ++c) {
        tile[r][c] = static_cast<Shade>((r * 3 + c + seed) % 4);
      }
    }
    return tile;
  }
  void SetTile(int t, const Tile& tile) {
    state.TileSet[t] = tile;
    ShowTiles(state, pc, t, 1);
  }
  void Away() { MoveTo(250, 190); }
};

TEST_F(TileSetTest, SelectsTheTileUnderALeftPress) {
  struct Case {
    int x, y, tile;
  };
  // (70, 130) is tile column 64 / 8 = 8 and row 8, so tile 136. The last three points lie on the
  // first pixel column, just past the last one and on the first pixel row; they must leave 136
  // selected.
  for (const Case& c : {Case{7, 67, 0}, Case{133, 193, 255}, Case{14, 67, 1}, Case{13, 67, 0},
                        Case{70, 130, 8 * 16 + 8}, Case{6, 100, 8 * 16 + 8},
                        Case{134, 100, 8 * 16 + 8}, Case{50, 66, 8 * 16 + 8}}) {
    Click(c.x, c.y);
    EXPECT_EQ(state.SelectedTile, c.tile) << c.x << "," << c.y;
  }
}

TEST_F(TileSetTest, SelectionShowsTileBoxAndNumber) {
  SetTile(255, Pattern(1));
  Click(133, 193);
  Away();
  EXPECT_EQ(TextAt(2, 12, 3), "255");
  // The selection box runs one pixel outside the tile, hence the corners at -1 and +8.
  const Point o = TileOrigin(255);
  EXPECT_EQ(Px(o.x - 1, o.y - 1), kHighlight);
  EXPECT_EQ(Px(o.x + 8, o.y + 8), kHighlight);
  EXPECT_EQ(Px(5, 65), kFrame);  // the old box is gone
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      ASSERT_EQ(Px(6 + 7 * c + 3, 4 + 7 * r + 3), kShadeBase + Pattern(1)[r][c]);
    }
  }
}

TEST_F(TileSetTest, HoldingOnATileSelectsItOnce) {
  pc.left = true;
  MoveTo(30, 100);
  const int selected = state.SelectedTile;
  pc.screen.SetPixel(30, 30, 99);  // a marker a refresh would paint over
  Pass();
  Pass();
  EXPECT_EQ(state.SelectedTile, selected);
  EXPECT_EQ(Px(30, 30), 99);
}

TEST_F(TileSetTest, PlusAndMinusStopAtTheEnds) {
  Pass("-");
  EXPECT_EQ(state.SelectedTile, 0);
  Pass("=");
  EXPECT_EQ(state.SelectedTile, 1);
  // PlaceTile skips the cell in LastMapIndex, so a key that changes the tile must replace that
  // index, or the same cell could not take the new tile.
  EXPECT_EQ(state.LastMapIndex, kNoMapIndexKeyboard);
  EXPECT_EQ(TextAt(2, 12, 3), "001");
  state.SelectedTile = 255;
  Pass("=");
  EXPECT_EQ(state.SelectedTile, 255);
  Pass("-");
  EXPECT_EQ(state.SelectedTile, 254);
}

TEST_F(TileSetTest, CopyPasteIntoAnotherTileShowsInTheMap) {
  SetTile(5, Pattern(2));
  // The top left cell of the map view now shows tile 6, so the paste must appear there too.
  state.MapCells[0] = 6;
  state.SelectedTile = 5;
  Pass("c");
  Pass("=");
  Pass("v");
  Away();
  EXPECT_EQ(state.TileSet[6], Pattern(2));
  EXPECT_EQ(state.TileSet[5], Pattern(2));
  EXPECT_EQ(TilePx(6, 3, 3), kShadeBase + Pattern(2)[3][3]);
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(Px(148 + c, 5), kShadeBase + Pattern(2)[1][c]);
  }
  Pass("=");
  Pass("v");  // the clipboard keeps its tile
  EXPECT_EQ(state.TileSet[7], Pattern(2));
}

TEST_F(TileSetTest, CutClearsToRightShadeAndPasteRestores) {
  SetTile(0, Pattern(3));
  state.RightShade = 2;
  Pass("x");
  Away();
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      ASSERT_EQ(state.TileSet[0][r][c], 2);
      ASSERT_EQ(TilePx(0, c, r), kShadeBase + 2);
      ASSERT_EQ(Px(ViewCell(4, 4).x + c, ViewCell(4, 4).y + r), kShadeBase + 2);
    }
  }
  Pass("v");
  EXPECT_EQ(state.TileSet[0], Pattern(3));
}

TEST_F(TileSetTest, PasteWithAnEmptyClipboardKeepsTheTile) {
  SetTile(0, Pattern(1));
  Pass("v");
  EXPECT_EQ(state.TileSet[0], Pattern(1));
  EXPECT_EQ(TextAt(2, 12, 3), "000");
}

TEST_F(TileSetTest, RightDragDrawsOneLineInLeftShade) {
  state.LeftShade = 2;
  MoveTo(10, 70);
  pc.right = true;
  Pass();  // one pixel where the mouse stands
  EXPECT_EQ(state.TileSet[0][4][4], 2);
  MoveTo(40, 70);
  MoveTo(40, 90);
  // Released before the pointer leaves, or the line would go on to the resting place.
  pc.right = false;
  Away();
  for (int x = 10; x <= 40; ++x) {
    const int t = (x - 6) / 8;
    EXPECT_EQ(state.TileSet[t][4][(x - 6) % 8], 2) << x;
    EXPECT_EQ(Px(x, 70), kShadeBase + 2) << x;
  }
  for (int y = 70; y <= 90; ++y) {
    // At y = 90 this is tile 24 / 8 * 16 + 4 = 52, pixel row 0; column 2 comes from x = 40.
    EXPECT_EQ(state.TileSet[(y - 66) / 8 * 16 + 4][(y - 66) % 8][2], 2) << y;
  }
  EXPECT_EQ(state.TileSet[0][4][3], 0);
  EXPECT_EQ(state.TileSet[4][4][3], 0);
  // The map view shows the new pixels of tile 0.
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(Px(148 + c, 8), kShadeBase + (c >= 4 ? 2 : 0)) << c;
  }
}

TEST_F(TileSetTest, LinePixelsOffTheTileSetStayOnTheFrame) {
  MoveTo(40, 62);
  pc.right = true;
  MoveTo(40, 70);
  pc.right = false;
  Away();
  EXPECT_EQ(Px(40, 65), kShadeBase + 3);  // the frame keeps the stroke
  EXPECT_EQ(Px(40, 63), kShadeBase + 3);
  // Pixel rows 66 and 70 are rows 0 and 4 of tile 4, and (40 - 6) % 8 gives column 2.
  EXPECT_EQ(state.TileSet[4][0][2], 3);
  EXPECT_EQ(state.TileSet[4][4][2], 3);
}

}  // namespace
}  // namespace mozaiq::testing
