/*
 * Checks what the map view and its status texts show for a given scroll. Tests set the scroll, map
 * size or cells in the shared state, or send keys and pointer moves, and then read pixels and text
 * cells back from the screen. Tile 0 is given a dark corner at the start, which lets a drawn map
 * cell be told from the plain block shown outside the map. State written directly reaches the
 * screen only with a later redraw, so a key is sent before looking.
 */
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "pc/keys.h"
#include "shell/screen_layout.h"

namespace mozaiq::testing {
namespace {

class MapViewTest : public EditorTest {
 protected:
  void SetUp() override {
    // The point (250, 190) lies outside the map view, so the tests begin with no map cell under
    // the pointer.
    Start("", 250, 190);
    SetTilePixel(0, 0, 0, 3);  // every map cell's corner is dark
  }
  // What view cell (c, r) shows: an outside block or a map cell.
  bool Outside(int c, int r) {
    const Point p = ViewCell(c, r);
    // Two opposite corners in frame colour stand for the whole 8 x 8 block; a cell showing tile 0
    // fails at its dark corner.
    return Px(p.x, p.y) == kFrame && Px(p.x + 7, p.y + 7) == kFrame;
  }
  bool ShowsTileZero(int c, int r) {
    const Point p = ViewCell(c, r);
    return Px(p.x, p.y) == kShadeBase + 3 && Px(p.x + 1, p.y) == kShadeBase;
  }
  // Checks every view cell against the map rectangle the scroll shows.
  void ExpectView() {
    for (int c = 0; c < 20; ++c) {
      for (int r = 0; r < 18; ++r) {
        const int mx = state.MapScrollX + c;
        const int my = state.MapScrollY + r;
        const bool inside = mx >= 0 && my >= 0 && mx < state.MapWidth && my < state.MapHeight;
        // A failed ASSERT leaves only this helper, at the first wrong cell; the calling test goes
        // on.
        ASSERT_EQ(inside ? ShowsTileZero(c, r) : Outside(c, r), true)
            << "view cell " << c << "," << r << " scroll " << state.MapScrollX << ","
            << state.MapScrollY;
      }
    }
  }
};

TEST_F(MapViewTest, StatusPanelFormats) {
  Pass("5");
  EXPECT_EQ(TextAt(20, 20, 12), "X-POS:000000");
  EXPECT_EQ(TextAt(22, 20, 12), "MSIZE:001024");
  Pass("4");
  EXPECT_EQ(state.MapScrollX, -1);
  // The panel prints the size of the scroll without its sign, so -1 reads as 000001.
  EXPECT_EQ(TextAt(20, 20, 12), "X-POS:000001");
  ExpectView();
  for (int r = 0; r < 18; ++r) {
    EXPECT_TRUE(Outside(0, r));
  }
  // The four samples lie one pixel beyond the view, which covers x 148 to 307 and y 4 to 147.
  EXPECT_EQ(Px(147, 50), kFrame);
  EXPECT_EQ(Px(308, 50), kFrame);
  EXPECT_EQ(Px(200, 3), kFrame);
  EXPECT_EQ(Px(200, 148), kFrame);
}

TEST_F(MapViewTest, ScrollKeys) {
  struct Case {
    std::string key;
    int height;
    int from_x, from_y;
    int x, y;
  };
  // The view is 20 x 18 cells. End goes to height - 18, which is negative for a short map: 10 - 18
  // = -8. Ctrl+End goes to 32 - 20 = 12. Page keys move 18 rows but stop at 0 and at height - 18,
  // so PgDn from 0 on 32 rows stops at 14.
  const Case cases[] = {
      {"4", 32, 0, 0, -1, 0},
      {"6", 32, 0, 0, 1, 0},
      {"8", 32, 0, 0, 0, -1},
      {"2", 32, 0, 0, 0, 1},
      {"5", 32, 7, -3, 0, 0},
      {pc::keys::kHome, 32, 7, -3, 0, 0},
      {pc::keys::kEnd, 32, 5, 0, 5, 14},
      {pc::keys::kEnd, 10, 0, 0, 0, -8},
      {pc::keys::kCtrlHome, 32, 9, 4, 0, 4},
      {pc::keys::kCtrlEnd, 32, 0, 4, 12, 4},
      {pc::keys::kPgUp, 32, 0, 18, 0, 0},
      {pc::keys::kPgUp, 32, 0, 19, 0, 1},
      {pc::keys::kPgUp, 32, 0, -5, 0, 0},
      {pc::keys::kPgDn, 32, 0, 0, 0, 14},
      {pc::keys::kPgDn, 32, 0, 14, 0, 14},
      {pc::keys::kPgDn, 100, 0, 0, 0, 18},
      {pc::keys::kPgDn, 100, 0, 63, 0, 81},
      {pc::keys::kPgDn, 100, 0, 64, 0, 82},
  };
  for (const Case& c : cases) {
    state.MapHeight = c.height;
    state.MapScrollX = c.from_x;
    state.MapScrollY = c.from_y;
    Pass(c.key);
    EXPECT_EQ(state.MapScrollX, c.x) << int{c.key.back()} << " from " << c.from_y;
    EXPECT_EQ(state.MapScrollY, c.y) << int{c.key.back()} << " from " << c.from_y;
    ExpectView();
  }
}

TEST_F(MapViewTest, ScrolledPastTheRightEdge) {
  for (int i = 0; i < 20; ++i) {
    Pass("6");
  }
  ExpectView();
  // At scroll 20, view column 11 is map column 31, the last one. Single steps may scroll beyond
  // 12, where Ctrl+End stops.
  EXPECT_TRUE(ShowsTileZero(11, 0));
  EXPECT_TRUE(Outside(12, 0));
  EXPECT_EQ(TextAt(20, 20, 12), "X-POS:000020");
}

TEST_F(MapViewTest, ViewCellsShowTheirTiles) {
  SetTilePixel(7, 4, 4, 2);
  state.MapCells[3 * 32 + 5] = 7;
  state.MapCells[17 * 32 + 19] = 7;
  Pass("5");
  for (Point cell : {Point{5, 3}, Point{19, 17}}) {
    const Point p = ViewCell(cell.x, cell.y);
    EXPECT_EQ(Px(p.x + 4, p.y + 4), kShadeBase + 2);
    EXPECT_EQ(Px(p.x, p.y), kShadeBase);
  }
  // Painting tile 7 redraws every cell that holds it.
  state.SelectedTile = 7;
  Pass("h");
  // The click paints pixel (0, 0) of tile 7, the corner that read as kShadeBase above, so the
  // change shows in a map cell the pointer never touched.
  Click(8, 6);
  const Point p = ViewCell(19, 17);
  EXPECT_EQ(Px(p.x, p.y), kShadeBase + 3);
}

TEST_F(MapViewTest, HoverReadout) {
  // This point is one step past the last drawn cell on both axes, (308 - 148) / 8 = 20 and (148 -
  // 4) / 8 = 18, and the readout still counts it.
  MoveTo(308, 148);
  EXPECT_EQ(TextAt(20, 33, 6), "000020");
  EXPECT_EQ(TextAt(21, 33, 6), "000018");
  Pass("4");
  MoveTo(148, 4);
  EXPECT_EQ(TextAt(20, 33, 6), "000001");  // column -1
  EXPECT_EQ(TextAt(21, 33, 6), "000000");
  // Printed only when the pointer moves along that axis, or after a redraw.
  pc.screen.PrintText(20, 33, "xxxxxx", 7);
  pc.screen.PrintText(21, 33, "xxxxxx", 7);
  MoveTo(148, 20);
  EXPECT_EQ(TextAt(20, 33, 6), "xxxxxx");
  EXPECT_EQ(TextAt(21, 33, 6), "000002");
  Pass("6");
  EXPECT_EQ(TextAt(20, 33, 6), "000000");
  // Leaving the view keeps the last numbers.
  MoveTo(100, 100);
  EXPECT_EQ(TextAt(20, 33, 6), "000000");
  EXPECT_EQ(TextAt(21, 33, 6), "000002");
  MoveTo(147, 20);
  EXPECT_EQ(TextAt(21, 33, 6), "000002");
}

}  // namespace
}  // namespace mozaiq::testing
