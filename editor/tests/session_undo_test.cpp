// Undo and redo in the running editor: what a step is, what the screen
// shows after it, what the history keeps, and the window title's mark.
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "session/saved_work.h"
#include "session/undo_history.h"
#include "tiles_and_map/map_view.h"

namespace mozaiq::testing {
namespace {

namespace keys = pc::keys;

class UndoTest : public EditorTest {
 protected:
  static Point CanvasCell(int c, int r) { return {8 + 7 * c, 6 + 7 * r}; }
  // A left-button stroke through the points, then the pointer off the areas.
  void Stroke(std::initializer_list<Point> points) {
    pc.left = true;
    for (const Point p : points) {
      MoveTo(p.x, p.y);
    }
    pc.left = false;
    MoveTo(250, 190);
  }
  std::size_t Steps() const { return state.Session.history.steps.size(); }
  // The colour pixel (c, r) of view cell (vc, vr) shows.
  int ViewPx(int vc, int vr, int c, int r) {
    const Point p = ViewCell(vc, vr);
    return Px(p.x + c, p.y + r);
  }
};

TEST_F(UndoTest, AStrokeIsOneStepAndUndoShowsTheTileAndTheMapAtOnce) {
  Stroke({CanvasCell(0, 0), CanvasCell(1, 0), CanvasCell(2, 0)});
  ASSERT_EQ(Steps(), 1u);
  EXPECT_EQ(TilePx(0, 1, 0), 19);
  EXPECT_EQ(ViewPx(3, 3, 2, 0), 19);

  Pass(keys::kCtrlZ);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(state.TileSet[0][0][c], 0);
    EXPECT_EQ(TilePx(0, c, 0), 16) << c;
    EXPECT_EQ(ViewPx(3, 3, c, 0), 16) << c;
    EXPECT_EQ(Px(6 + 7 * c + 2, 4 + 2), 16) << "canvas " << c;
  }
  Pass(keys::kCtrlY);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(state.TileSet[0][0][c], 3);
    EXPECT_EQ(ViewPx(0, 0, c, 0), 19) << c;
  }
}

TEST_F(UndoTest, AStrokeDownAMapColumnComesBackWhole) {
  SetTilePixel(1, 0, 0, 3);
  StartHistory(state);
  Pass("=");
  Stroke({{151, 7}, {151, 15}, {151, 23}, {151, 31}});  // view cells (0, 0)..(0, 3)
  ASSERT_EQ(Steps(), 1u);
  EXPECT_EQ(state.Session.history.steps[0].map.size(), 4u);
  Pass(keys::kCtrlZ);
  for (int row = 0; row < 4; ++row) {
    EXPECT_EQ(MapCellAt(state, 32 * row), 0) << row;
    EXPECT_EQ(ViewPx(0, row, 0, 0), 16) << row;
  }
  Pass(keys::kCtrlY);
  for (int row = 0; row < 4; ++row) {
    EXPECT_EQ(MapCellAt(state, 32 * row), 1) << row;
    EXPECT_EQ(ViewPx(0, row, 0, 0), 19) << row;
  }
}

TEST_F(UndoTest, KeyCommandsAreStepsButNotThoseThatChangeNothing) {
  Pass("F");  // the whole map is already tile 0
  Pass("=");
  Pass("4");
  EXPECT_EQ(Steps(), 0u);
  KeyAt(160, 10, "F");
  KeyAt(160, 10, "a");  // a column: the map's size and cells
  ASSERT_EQ(Steps(), 2u);
  EXPECT_EQ(state.MapWidth, 33);
  Pass(keys::kCtrlZ);
  EXPECT_EQ(state.MapWidth, 32);
  EXPECT_EQ(state.MapCells.size(), 16385u);
  Pass(keys::kCtrlZ);
  EXPECT_EQ(MapCellAt(state, 0), 0);
  EXPECT_EQ(MapCellAt(state, 1023), 0);
  // Nothing more to undo; the tile selected and the scroll stay as they are.
  Pass(keys::kCtrlZ);
  EXPECT_EQ(state.SelectedTile, 1);
  EXPECT_EQ(state.MapScrollX, -1);
}

TEST_F(UndoTest, ATypingSessionIsOneStep) {
  MoveTo(160, 10);
  for (const char* key : {"t", "a", "b", "c"}) {
    pc.keys.push_back(key);
  }
  Pass(keys::kEnter);
  ASSERT_EQ(Steps(), 1u);
  EXPECT_EQ(MapCellAt(state, 3), 3);
  Pass(keys::kCtrlZ);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(MapCellAt(state, i), 0) << i;
  }
}

TEST_F(UndoTest, ANewChangeClearsWhatCouldBeRedone) {
  Pass("=");
  KeyAt(160, 10, "F");
  Pass(keys::kCtrlZ);
  Pass("=");
  KeyAt(160, 10, "F");  // tile 2 everywhere
  Pass(keys::kCtrlY);
  EXPECT_EQ(MapCellAt(state, 5), 2);
  Pass(keys::kCtrlZ);
  EXPECT_EQ(MapCellAt(state, 5), 0);
  Pass(keys::kCtrlZ);
  EXPECT_EQ(MapCellAt(state, 5), 0);
}

TEST_F(UndoTest, CellShiftsAndWholeTileSetChangesComeBack) {
  state.MapCells[7] = 9;
  state.MapCells[16384] = 4;
  StartHistory(state);
  const std::vector<std::uint8_t> before = state.MapCells;
  KeyAt(160 + 8 * 2, 10, "D");  // cell (2, 0) of the view
  KeyAt(160 + 8 * 2, 10, "I");
  Pass("E");  // RightShade 0 everywhere: nothing changes
  state.RightShade = 2;
  Pass("E");
  ASSERT_EQ(Steps(), 3u);
  for (int i = 0; i < 3; ++i) {
    Pass(keys::kCtrlZ);
  }
  EXPECT_EQ(state.MapCells, before);
  EXPECT_EQ(state.TileSet[255][7][7], 0);
  EXPECT_EQ(TilePx(255, 7, 7), 16);
  for (int i = 0; i < 3; ++i) {
    Pass(keys::kCtrlY);
  }
  EXPECT_EQ(state.TileSet[255][7][7], 2);
  EXPECT_EQ(state.MapCells.size(), before.size() + 1);
}

TEST_F(UndoTest, TheHistoryDropsItsOldestStepsPastItsLimit) {
  // Each fill of the whole 64738-cell map keeps two copies of it.
  Start("64738");
  state.MapWidth = 254;
  state.MapHeight = 254;
  StartHistory(state);
  for (int i = 0; i < 400; ++i) {
    state.SelectedTile = 1 + i % 2;
    KeyAt(160, 10, "F");
  }
  const UndoHistory& history = state.Session.history;
  EXPECT_LE(history.bytes, kHistoryBytes);
  EXPECT_GT(history.steps.size(), 200u);
  EXPECT_LT(history.steps.size(), 400u);
  EXPECT_EQ(history.done, history.steps.size());
}

TEST_F(UndoTest, TheTitleMarksUnsavedWorkUntilUndoneOrSaved) {
  EXPECT_EQ(WindowTitle(state), "MOZAIQ");
  KeyAt(160, 10, "=");
  KeyAt(160, 10, "F");
  EXPECT_EQ(pc.title, "MOZAIQ *");
  Pass(keys::kCtrlZ);
  EXPECT_EQ(pc.title, "MOZAIQ");
  Pass(keys::kCtrlY);
  MarkMapInFile(state, kWholeMap, "MAP.BIN");
  EXPECT_EQ(WindowTitle(state), "MOZAIQ - MAP.BIN");
  MarkTilesInFile(state, 0, 4, "TILES.BIN");
  EXPECT_EQ(WindowTitle(state), "MOZAIQ - TILES.BIN, MAP.BIN");
  // Tiles the save did not hold are unsaved once they change.
  SetTilePixel(4, 0, 0, 3);
  EXPECT_EQ(WindowTitle(state), "MOZAIQ - TILES.BIN, MAP.BIN *");
}

}  // namespace
}  // namespace mozaiq::testing
