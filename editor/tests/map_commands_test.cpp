/*
 * Drives map editing through simulated presses and keys, then checks the bytes of the map memory.
 * The map is a row-major rectangle of MapWidth by MapHeight cells at the front of MapCells, a
 * longer vector, so many tests plant a value just past the map to see whether a command stays
 * inside it. The scroll offsets turn a view cell under the pointer into a map cell, and
 * SelectedTile supplies the value written. Each test sets this shared state first, sends the
 * input, and reads the result back.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "editor_fixture.h"
#include "pc/keys.h"
#include "shell/screen_layout.h"
#include "tiles_and_map/map_commands.h"
#include "tiles_and_map/map_view.h"

namespace mozaiq::testing {
namespace {

class MapCommandsTest : public EditorTest {
 protected:
  // The screen point inside view cell (c, r).
  static Point At(int c, int r) { return {ViewCell(c, r).x + 3, ViewCell(c, r).y + 3}; }
  // The index uses the current MapWidth, so the same (x, y) names another byte after a column is
  // added or removed: (0, 1) is byte 32 at width 32 and byte 33 at width 33.
  std::uint8_t Cell(int x, int y) { return state.MapCells[y * state.MapWidth + x]; }
  // Numbers the map memory 0, 1, 2, ... (mod 256) so moves show.
  void Number() { std::iota(state.MapCells.begin(), state.MapCells.end(), 0); }
  void Key(int c, int r, std::string key) { KeyAt(At(c, r).x, At(c, r).y, std::move(key)); }
  // "t" at view cell (c, r), then the keys typed.
  void Type(int c, int r, const std::vector<std::string>& keys) {
    // The pointer must be on the cell before "t" arrives. All keys are queued ahead of a single
    // Pass, so typing has to consume the whole list within that pass, which the check for an empty
    // queue confirms.
    MoveTo(At(c, r).x, At(c, r).y);
    pc.keys.push_back("t");
    pc.keys.insert(pc.keys.end(), keys.begin(), keys.end());
    Pass();
    EXPECT_TRUE(pc.keys.empty());
  }
};

TEST_F(MapCommandsTest, LeftDragPlacesEachCellOnceAndRightPressPicks) {
  state.SelectedTile = 5;
  pc.left = true;
  for (int c = 0; c < 4; ++c) {
    MoveTo(At(c, 2).x, At(c, 2).y);
  }
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(Cell(c, 2), 5);
  }
  EXPECT_EQ(Cell(4, 2), 0);
  // Clearing the cell just placed makes a second placement visible: if the held button wrote
  // again, the 5 would return.
  state.MapCells[2 * 32 + 3] = 0;
  Pass();  // held on the same cell: not placed again
  EXPECT_EQ(Cell(3, 2), 0);
  pc.left = false;

  SetTilePixel(9, 1, 1, 3);
  state.MapCells[7 * 32 + 7] = 9;
  Click(At(7, 7).x, At(7, 7).y, true);
  EXPECT_EQ(state.SelectedTile, 9);
  EXPECT_EQ(TextAt(2, 12, 3), "009");
  // The sample point is (15, 13): one 7-pixel step from (6, 4) on each axis, then 2 pixels in,
  // where pixel (1, 1) of the picked tile appears enlarged.
  EXPECT_EQ(Px(6 + 7 + 2, 4 + 7 + 2), kShadeBase + 3);
  EXPECT_EQ(state.LastMapIndex, 7 * 32 + 7);
}

TEST_F(MapCommandsTest, ANewTileCanGoWhereTheLastOneWent) {
  state.SelectedTile = 1;
  Click(At(0, 0).x, At(0, 0).y);
  // The key moves the selection from tile 1 to tile 2 and also lifts the refusal to write the same
  // cell twice in a row.
  Pass("=");
  Click(At(0, 0).x, At(0, 0).y);
  EXPECT_EQ(Cell(0, 0), 2);
  state.SelectedTile = 3;
  Click(At(0, 0).x, At(0, 0).y);  // same cell, no keyboard change: refused
  EXPECT_EQ(Cell(0, 0), 2);
  Click(250, 190);  // a left press outside canvas and map clears LastMapIndex
  Click(At(0, 0).x, At(0, 0).y);
  EXPECT_EQ(Cell(0, 0), 3);
}

TEST_F(MapCommandsTest, PressesOutsideTheMapOrOnTheFrameDoNothing) {
  Pass("4");
  state.SelectedTile = 8;
  Click(At(0, 0).x, At(0, 0).y);  // an outside block
  // These points lie on the edge lines of the view. At scroll -1, x = 308 is map column 19, which
  // is inside the map, so it is the edge itself that refuses the press.
  for (Point p : {Point{148, 50}, Point{308, 50}, Point{200, 4}, Point{200, 148}}) {
    Click(p.x, p.y);
  }
  EXPECT_EQ(std::count(state.MapCells.begin(), state.MapCells.end(), 8), 0);
}

TEST_F(MapCommandsTest, FillWritesOnlyTheMap) {
  // A 32 x 32 map ends at byte 1023, so byte 1024 is the first one the fill must leave alone.
  state.MapCells[1024] = 77;
  state.SelectedTile = 4;
  Pass("F");
  EXPECT_EQ(std::count(state.MapCells.begin(), state.MapCells.begin() + 1024, 4), 1024);
  EXPECT_EQ(state.MapCells[1024], 77);
  EXPECT_EQ(Px(ViewCell(19, 17).x, ViewCell(19, 17).y), kShadeBase);
}

// A sum outside 0 to 255 is brought back by 255, not 256: 255 + 1 gives 1, and 0 - 1 gives 254.
// Fractions round half to even: 0 + 2.5 gives 2, while 1 + 2.5 = 3.5 gives 4.
TEST_F(MapCommandsTest, AddCoreValueWrapsBy255) {
  struct Case {
    double delta;
    std::vector<int> before, after;
  };
  const Case cases[] = {
      {1, {0, 254, 255}, {1, 255, 1}}, {-1, {0, 1, 255}, {254, 0, 254}}, {255, {0, 1}, {255, 1}},
      {0, {0, 17, 255}, {0, 17, 255}}, {-255, {0, 255}, {0, 0}},         {2.5, {0, 1}, {2, 4}},
      {-0.5, {3, 4}, {2, 4}},
  };
  for (const Case& c : cases) {
    // The map becomes one row exactly as long as the case, so the 9 stored right after it sits
    // just outside the map.
    state.MapWidth = static_cast<int>(c.before.size());
    state.MapHeight = 1;
    std::copy(c.before.begin(), c.before.end(), state.MapCells.begin());
    state.MapCells[c.before.size()] = 9;
    AddCoreValue(state, c.delta);
    for (std::size_t i = 0; i < c.before.size(); ++i) {
      EXPECT_EQ(state.MapCells[i], c.after[i]) << c.delta << " on " << c.before[i];
    }
    EXPECT_EQ(state.MapCells[c.before.size()], 9);  // beyond the map
  }
}

// The pointer cell goes from 10 to 40, so 30 is added to every map cell: 240 + 30 = 270 wraps to
// 15, and 0 becomes 30.
TEST_F(MapCommandsTest, RebaseMovesEveryCellSoThePointerCellHoldsTheTile) {
  state.MapCells[0] = 10;
  state.MapCells[1] = 240;
  state.MapCells[1024] = 240;
  state.SelectedTile = 40;
  Key(0, 0, "C");
  EXPECT_EQ(Cell(0, 0), 40);
  EXPECT_EQ(Cell(1, 0), 15);
  EXPECT_EQ(Cell(2, 0), 30);
  EXPECT_EQ(state.MapCells[1024], 240);
}

TEST_F(MapCommandsTest, ReplaceSwapsOneTileEverywhere) {
  state.MapCells[5] = 3;
  state.MapCells[700] = 3;
  state.MapCells[1024] = 3;
  state.SelectedTile = 6;
  Key(5, 0, "R");
  EXPECT_EQ(state.MapCells[5], 6);
  EXPECT_EQ(state.MapCells[700], 6);
  EXPECT_EQ(state.MapCells[1024], 3);
  EXPECT_EQ(state.MapCells[0], 0);
}

// Both commands shift the memory as one line of bytes, so cells cross from one row to the next.
// Delete keeps the size by putting the selected tile in the last byte; insert places the tile
// after the pointer cell and lengthens the memory by one.
TEST_F(MapCommandsTest, DeleteAndInsertShiftAcrossRowEnds) {
  Number();
  state.SelectedTile = 99;
  const std::size_t size = state.MapCells.size();
  Key(5, 0, "D");
  EXPECT_EQ(Cell(4, 0), 4);
  EXPECT_EQ(Cell(5, 0), 6);
  EXPECT_EQ(Cell(31, 0), 32);  // cell (0, 1) moved to (31, 0)
  EXPECT_EQ(state.MapCells.size(), size);
  EXPECT_EQ(state.MapCells.back(), 99);

  Number();
  Key(5, 0, "I");
  EXPECT_EQ(Cell(5, 0), 5);
  EXPECT_EQ(Cell(6, 0), 99);
  EXPECT_EQ(Cell(7, 0), 6);
  EXPECT_EQ(Cell(0, 1), 31);  // cell (31, 0) moved to (0, 1)
  EXPECT_EQ(state.MapCells.size(), size + 1);
  EXPECT_EQ(Px(At(6, 0).x, At(6, 0).y), kShadeBase);
}

// A lower case letter writes SelectedTile plus its place in the alphabet; other keys add their
// code, so "A" on tile 0 writes 65. Sums above 255 leave the cell as it was but still step on: 200
// + 90 for "Z" is skipped, then "a" writes 201 in the next cell. Esc is written as 27 and does not
// end the typing; Enter does.
TEST_F(MapCommandsTest, TypingWritesTileNumbers) {
  struct Case {
    int selected;
    std::vector<std::string> keys;
    std::vector<int> cells;  // from the pointer cell on; -1 unchanged
  };
  const Case cases[] = {
      {100, {"a", "b", pc::keys::kEnter}, {101, 102, -1}},
      {200, {"Z", "a", pc::keys::kEnter}, {-1, 201, -1}},
      {10, {"a", pc::keys::kBackspace, "b", pc::keys::kEnter}, {12, -1}},
      {0, {"A", "1", pc::keys::kEsc, pc::keys::kUp, pc::keys::kEnter}, {65, 49, 27, 0, -1}},
      {250, {"e", "f", pc::keys::kEnter}, {255, -1}},
  };
  for (const Case& c : cases) {
    Number();
    state.SelectedTile = c.selected;
    Pass("6");
    Type(19, 3, c.keys);  // map cell (20, 3)
    Pass("4");
    // This is byte 116. Number() stored each index mod 256, so an unchanged cell still holds its
    // own position.
    const int p = 3 * 32 + 20;
    for (std::size_t i = 0; i < c.cells.size(); ++i) {
      const int expected = c.cells[i] < 0 ? (p + static_cast<int>(i)) % 256 : c.cells[i];
      EXPECT_EQ(state.MapCells[p + i], expected) << c.selected << " cell " << i;
    }
  }
}

TEST_F(MapCommandsTest, TypingRunsOnAcrossRowEndsAndPastTheMap) {
  state.SelectedTile = 0;
  state.MapScrollX = 12;
  Type(19, 0, {"a", "b", pc::keys::kEnter});  // map cell (31, 0)
  EXPECT_EQ(Cell(31, 0), 1);
  EXPECT_EQ(Cell(0, 1), 2);
  state.MapScrollY = 14;
  Type(19, 17, {"c", "d", pc::keys::kEnter});  // map cell (31, 31), the last one
  EXPECT_EQ(state.MapCells[1023], 3);
  EXPECT_EQ(state.MapCells[1024], 4);
}

TEST_F(MapCommandsTest, TypingBackspaceStopsAtTheFirstCell) {
  state.SelectedTile = 0;
  // The pointer cell is byte 0, so a Backspace that stepped back from it would give a negative
  // index.
  Type(0, 0, {pc::keys::kBackspace, pc::keys::kBackspace, "a", pc::keys::kEnter});
  EXPECT_EQ(Cell(0, 0), 1);
  EXPECT_EQ(Cell(1, 0), 0);
}

TEST_F(MapCommandsTest, TypingPastTheEndOfTheMapMemoryWritesNothing) {
  // This start gives 11 bytes of map memory, while the 4 x 3 map set next claims 12 cells. The
  // third letter therefore falls on position 11, past the last byte, and must neither write nor
  // grow the vector.
  Start("10");
  state.MapWidth = 4;
  state.MapHeight = 3;
  Type(1, 2, {"a", "a", "a", pc::keys::kEnter});  // positions 9, 10 (the last byte), 11
  EXPECT_EQ(state.MapCells.size(), 11u);
  EXPECT_EQ(state.MapCells[9], 1);
  EXPECT_EQ(state.MapCells[10], 1);
}

TEST_F(MapCommandsTest, KeyCommandsOffTheMapDoNothing) {
  Number();
  const std::vector<std::uint8_t> before = state.MapCells;
  state.SelectedTile = 200;
  // "a" and "A" are left out here because "a" is accepted at map column 32, where it adds a column
  // at the right edge.
  for (const char* key : {"C", "R", "D", "I", "t"}) {
    state.MapScrollX = 13;
    Key(19, 0, key);  // map column 32: right of the map
    state.MapScrollX = -1;
    Key(0, 0, key);  // map column -1
    state.MapScrollX = 0;
    state.MapScrollY = 15;
    Key(0, 17, key);  // map row 32: below the map
    state.MapScrollY = 0;
  }
  EXPECT_EQ(state.MapCells, before);
  // Pointer outside the view.
  for (const char* key : {"C", "R", "D", "I", "t", "a", "A"}) {
    KeyAt(250, 190, key);
  }
  EXPECT_EQ(state.MapCells, before);
  EXPECT_EQ(state.MapWidth, 32);
}

// Each of the 32 rows gains one cell at column 3, so the memory grows by 32 bytes and the old
// columns from 3 on move one to the right. MSIZE is 33 * 32 = 1056.
TEST_F(MapCommandsTest, InsertColumn) {
  Number();
  state.SelectedTile = 7;
  Key(3, 5, "a");
  ASSERT_EQ(state.MapWidth, 33);
  EXPECT_EQ(state.MapCells.size(), 16385u + 32);
  for (int r = 0; r < 32; ++r) {
    EXPECT_EQ(Cell(3, r), 7) << r;
    EXPECT_EQ(Cell(2, r), (r * 32 + 2) % 256) << r;
    EXPECT_EQ(Cell(4, r), (r * 32 + 3) % 256) << r;
  }
  EXPECT_EQ(TextAt(23, 20, 12), "WIDTH:000033");
  EXPECT_EQ(TextAt(22, 20, 12), "MSIZE:001056");

  // The first block right of the map adds a column at the right edge.
  state.MapScrollX = 20;
  // Scroll 20 plus view column 13 is 33, equal to the width, so the column is appended. Column 15
  // gives 35, one past the new edge at 34.
  Key(13, 0, "a");
  EXPECT_EQ(state.MapWidth, 34);
  EXPECT_EQ(Cell(33, 0), 7);
  EXPECT_EQ(Cell(33, 31), 7);
  Key(15, 0, "a");  // two blocks right: refused
  EXPECT_EQ(state.MapWidth, 34);
}

TEST_F(MapCommandsTest, ColumnCommandsOutsideTheirColumnsDoNothing) {
  // The frame pixel x = 308 is view column 20.
  struct Case {
    const char* key;
    int scroll_x;
    int x;
    int map_column;
  };
  // Insert accepts columns 0 to MapWidth, delete only 0 to MapWidth - 1. That is why column 32
  // refuses "A" here but takes "a" below.
  for (const Case& c : {Case{"a", -1, 150, -1}, Case{"A", -1, 150, -1}, Case{"A", 12, 308, 32},
                        Case{"a", 13, 308, 33}}) {
    state.MapScrollX = c.scroll_x;
    KeyAt(c.x, 50, c.key);
    EXPECT_EQ(state.MapWidth, 32) << c.key << " at map column " << c.map_column;
    EXPECT_EQ(state.MapCells.size(), 16385u) << c.key << " at map column " << c.map_column;
  }
  state.MapScrollX = 12;
  KeyAt(308, 50, "a");  // map column 32: the new right edge column
  EXPECT_EQ(state.MapWidth, 33);
}

// A 129th column would need 129 * 128 = 16512 cells, more than the 16385 bytes held. From width
// 127 the result is 128 * 128 = 16384, which fits.
TEST_F(MapCommandsTest, InsertColumnIsRefusedWhenTheMapMemoryIsFull) {
  state.MapWidth = 128;
  state.MapHeight = 128;
  Key(0, 0, "a");
  EXPECT_EQ(state.MapWidth, 128);
  EXPECT_EQ(state.MapCells.size(), 16385u);
  state.MapWidth = 127;
  Key(0, 0, "a");
  EXPECT_EQ(state.MapWidth, 128);
}

TEST_F(MapCommandsTest, DeleteColumnDownToWidthZeroAndBack) {
  Number();
  Key(1, 0, "A");
  ASSERT_EQ(state.MapWidth, 31);
  EXPECT_EQ(state.MapCells.size(), 16385u - 32);
  EXPECT_EQ(Cell(0, 1), 32);
  // At width 31 this is byte 32. It held 34 before, as one cell was removed from row 0 and one
  // from row 1 ahead of it.
  EXPECT_EQ(Cell(1, 1), 34);

  state.MapWidth = 1;
  state.MapHeight = 3;
  Key(0, 2, "A");
  EXPECT_EQ(state.MapWidth, 0);
  EXPECT_EQ(TextAt(22, 20, 12), "MSIZE:000000");
  for (int c = 0; c < 20; ++c) {
    EXPECT_EQ(Px(ViewCell(c, 0).x + 1, ViewCell(c, 0).y + 1), kFrame);
  }
  Key(0, 0, "A");  // nothing left to delete
  EXPECT_EQ(state.MapWidth, 0);
  state.SelectedTile = 5;
  // At width 0, column 0 is also the right edge, so an insert can bring an empty map back, with
  // all three rows holding the selected tile.
  Key(0, 0, "a");
  EXPECT_EQ(state.MapWidth, 1);
  EXPECT_EQ(Cell(0, 0), 5);
  EXPECT_EQ(Cell(0, 2), 5);
}

}  // namespace
}  // namespace mozaiq::testing
