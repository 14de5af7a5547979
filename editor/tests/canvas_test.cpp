/*
 * Drives the drawing canvas and the shade selector with simulated mouse presses, one main-loop
 * pass at a time, then compares the stored tile with the pixels on the screen. Hold leaves a
 * button down across passes, Click presses and releases in two passes, and Release ends a drag.
 * LastCanvasCell carries over from one press to the next, so looped cases reset it to stay
 * independent.
 */
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "shell/screen_layout.h"

namespace mozaiq::testing {
namespace {

class CanvasTest : public EditorTest {
 protected:
  // The centre of canvas cell (c, r).
  static Point Cell(int c, int r) { return {8 + 7 * c, 6 + 7 * r}; }
  // Reads the very point that Cell returns, inside the square and clear of its grid line: cell (1,
  // 0) gives (15, 6).
  int CanvasPx(int c, int r) { return Px(6 + 7 * c + 2, 4 + 7 * r + 2); }
  // The button stays down after the pass, so successive calls form one drag until Release.
  void Hold(Point p, bool right = false) {
    (right ? pc.right : pc.left) = true;
    MoveTo(p.x, p.y);
  }
  // Releases the buttons and takes the pointer off the editing areas.
  void Release() {
    pc.left = pc.right = false;
    MoveTo(250, 190);
  }
};

TEST_F(CanvasTest, LeftDragPaintsEachCellAndEveryViewShowsIt) {
  for (int c = 0; c < 4; ++c) {
    Hold(Cell(c, 1));
  }
  Release();
  for (int c = 0; c < 8; ++c) {
    const int expected = c < 4 ? 3 : 0;
    EXPECT_EQ(state.TileSet[0][1][c], expected) << c;
    EXPECT_EQ(CanvasPx(c, 1), kShadeBase + expected) << c;
    EXPECT_EQ(TilePx(0, c, 1), kShadeBase + expected) << c;
    EXPECT_EQ(Px(ViewCell(7, 9).x + c, ViewCell(7, 9).y + 1), kShadeBase + expected) << c;
  }
  // The grid between the squares stays.
  EXPECT_EQ(Px(12, 12), kFrame);
  EXPECT_EQ(Px(8, 10), kFrame);
}

TEST_F(CanvasTest, RightButtonPaintsRightShade) {
  state.RightShade = 2;
  Click(Cell(5, 5).x, Cell(5, 5).y, true);
  Release();
  EXPECT_EQ(state.TileSet[0][5][5], 2);
  EXPECT_EQ(CanvasPx(5, 5), kShadeBase + 2);
}

// Cells repeat every 7 pixels from (6, 4): x = 12 gives (12 - 6) / 7 = 0 and x = 13 gives 1, while
// y = 10 is still row 0 and y = 11 is row 1.
TEST_F(CanvasTest, GridLinesBelongToTheCellBefore) {
  struct Case {
    int x, y, column, row;
  };
  for (const Case& c : {Case{12, 5, 0, 0}, Case{13, 5, 1, 0}, Case{7, 10, 0, 0}, Case{7, 11, 0, 1},
                        Case{61, 59, 7, 7}}) {
    state.TileSet[0] = Tile{};
    state.LastCanvasCell = kNoCanvasCell;
    Click(c.x, c.y);
    EXPECT_EQ(state.TileSet[0][c.row][c.column], 3) << c.x << "," << c.y;
  }
}

// Both bounds are exclusive: x = 6 and 62, y = 4 and 60 all miss.
TEST_F(CanvasTest, PressesOnTheCanvasEdgeDoNotPaint) {
  for (Point p : {Point{6, 20}, Point{62, 20}, Point{20, 4}, Point{20, 60}}) {
    Click(p.x, p.y);
  }
  EXPECT_EQ(state.TileSet[0], Tile{});
}

// A held or repeated press on the cell last painted does nothing until
// something clears LastCanvasCell.
TEST_F(CanvasTest, RepeatRule) {
  struct Case {
    const char* between;
    bool paints_again;
  };
  for (const Case& c : {Case{"nothing", false}, Case{"held", false}, Case{"= and -", false},
                        Case{"shade selector", true}, Case{"background", true},
                        Case{"other cell", true}, Case{"right button", true}}) {
    const std::string what = c.between;
    state.LastCanvasCell = kNoCanvasCell;
    Click(Cell(3, 3).x, Cell(3, 3).y);
    ASSERT_EQ(state.TileSet[0][3][3], 3);
    // Changes the pixel without a canvas press, so LastCanvasCell stays set; shade 1 then survives
    // an ignored click, and 3 returns after a painting one.
    SetTilePixel(0, 3, 3, 1);
    if (what == "held") {
      Hold(Cell(3, 3));
      Hold(Cell(3, 3));
      Release();
    } else if (what == "= and -") {
      Pass("=");
      Pass("-");
    } else if (what == "shade selector") {
      Click(70, 50);
    } else if (what == "background") {
      Click(140, 190);
    } else if (what == "other cell") {
      Click(Cell(4, 3).x, Cell(4, 3).y);
    } else if (what == "right button") {
      Click(Cell(6, 6).x, Cell(6, 6).y, true);
    }
    Click(Cell(3, 3).x, Cell(3, 3).y);
    EXPECT_EQ(state.TileSet[0][3][3], c.paints_again ? 3 : 1) << what;
  }
}

TEST_F(CanvasTest, LeftThenRightOnOneCellPaintsTwice) {
  Click(Cell(2, 2).x, Cell(2, 2).y);
  EXPECT_EQ(state.TileSet[0][2][2], 3);
  Click(Cell(2, 2).x, Cell(2, 2).y, true);
  EXPECT_EQ(state.TileSet[0][2][2], 0);
}

TEST_F(CanvasTest, ShadeSelectorGivesEachButtonItsShade) {
  struct Case {
    bool right;
    int x, y, shade;
  };
  // Each shade owns a band 14 pixels high from y = 4: y = 17 gives 13 / 14 = 0 and y = 18 gives 14
  // / 14 = 1.
  for (const Case& c : {Case{false, 70, 18, 1}, Case{false, 70, 59, 3}, Case{false, 68, 5, 0},
                        Case{true, 75, 40, 2}, Case{true, 70, 17, 0}}) {
    Click(c.x, c.y, c.right);
    EXPECT_EQ(c.right ? state.RightShade : state.LeftShade, c.shade) << c.x << "," << c.y;
    const int marker_x = c.right ? kRightMarkerX : kLeftMarkerX;
    // Checking all four positions also proves that the marker of the previous shade was erased.
    for (int s = 0; s < 4; ++s) {
      EXPECT_EQ(Px(marker_x, 4 + 14 * s + 5), s == c.shade ? kHighlight : kBackground) << s;
    }
  }
  // Off the strict bounds nothing changes.
  state.LeftShade = 3;
  for (Point p : {Point{67, 20}, Point{76, 20}, Point{70, 4}, Point{70, 60}}) {
    Click(p.x, p.y);
  }
  EXPECT_EQ(state.LeftShade, 3);
}

}  // namespace
}  // namespace mozaiq::testing
