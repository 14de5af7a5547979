// Undo and redo through the built editor: scripted sessions save the tiles
// and the map after each undo and redo, and the files show each step taken
// back and done again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files_temp_dir.h"
#include "menu_script_run.h"

namespace mozaiq {
namespace {

using testing::ReadBytes;
using testing::ScriptedEditor;
using testing::TempDir;

using Bytes = std::vector<std::uint8_t>;

// Saves the tiles as T<n>.BIN and the map as M<n>.BIN.
std::string SaveBoth(int n) {
  const std::string number = std::to_string(n);
  return "key f\nkey 2\ntype T" + number + ".BIN\nkey Enter\nkey 6\ntype M" + number +
         ".BIN\nkey Enter\nkey e\n";
}

TEST(UndoFiles, EachUndoAndRedoSavesTheStepBeforeOrAfter) {
  TempDir dir;
  ScriptedEditor editor;
  std::string script = "key Enter\n";
  // Step 1: a stroke over canvas cells (0, 0) and (1, 0) of tile 0.
  script += "mouse 8 6\ndown left\nmouse 15 6\nup left\nmouse 250 190\n";
  script += SaveBoth(1);
  // Step 2: tile 1 fills the map (the pointer over the map view for "F").
  script += "key =\nmouse 200 60\nkey F\n";
  script += SaveBoth(2);
  script += "key Ctrl+Z\n" + SaveBoth(3);
  script += "key Ctrl+Z\n" + SaveBoth(4);
  script += "key Ctrl+Y\n" + SaveBoth(5);
  script += "key Ctrl+Y\n" + SaveBoth(6);
  // Step 3: the map menu makes the map 16 x 8; undone, it is 32 x 32 again.
  script += "key m\nkey 2\ntype 16\nkey Enter\ntype 8\nkey Enter\nkey e\n" + SaveBoth(7);
  script += "key Ctrl+Z\n" + SaveBoth(8);
  script += "key Esc\n";
  ASSERT_EQ(editor.Run(dir.Path(), script), 0) << editor.Errors();

  const auto tiles = [&](int n) { return ReadBytes(dir / ("T" + std::to_string(n) + ".BIN")); };
  const auto map = [&](int n) { return ReadBytes(dir / ("M" + std::to_string(n) + ".BIN")); };
  Bytes painted(4096, 0);
  painted[0] = 0xC0;  // row 0 of tile 0: two shade-3 pixels
  painted[1] = 0xC0;
  EXPECT_EQ(tiles(1), painted);
  EXPECT_EQ(map(1), Bytes(1024, 0));
  EXPECT_EQ(map(2), Bytes(1024, 1));
  EXPECT_EQ(tiles(3), painted);
  EXPECT_EQ(map(3), Bytes(1024, 0));
  EXPECT_EQ(tiles(4), Bytes(4096, 0));
  EXPECT_EQ(map(4), Bytes(1024, 0));
  EXPECT_EQ(tiles(5), painted);
  EXPECT_EQ(map(5), Bytes(1024, 0));
  EXPECT_EQ(map(6), Bytes(1024, 1));
  EXPECT_EQ(map(7), Bytes(128, 1));
  EXPECT_EQ(map(8), Bytes(1024, 1));
  EXPECT_EQ(tiles(8), painted);
  // Everything was saved at the end: nothing kept, nothing said.
  EXPECT_EQ(editor.Errors(), "");
  EXPECT_FALSE(std::filesystem::exists(editor.StateHome() / "mozaiq"));
}

TEST(UndoFiles, ALoadIsAStepOfItsOwn) {
  TempDir dir;
  testing::WriteBytes(dir / "A.BIN", Bytes(4096, 0xFF));
  testing::WriteBytes(dir / "B.MAP", Bytes(1024, 7));
  ScriptedEditor editor;
  const std::string script =
      "key Enter\nkey f\nkey 1\ntype A.BIN\nkey Enter\nkey 5\ntype B.MAP\nkey Enter\nkey e\n"
      "key Ctrl+Z\n" +
      SaveBoth(1) + "key Ctrl+Z\n" + SaveBoth(2) + "key Esc\n";
  ASSERT_EQ(editor.Run(dir.Path(), script), 0) << editor.Errors();
  EXPECT_EQ(ReadBytes(dir / "T1.BIN"), Bytes(4096, 0xFF));
  EXPECT_EQ(ReadBytes(dir / "M1.BIN"), Bytes(1024, 0));
  EXPECT_EQ(ReadBytes(dir / "T2.BIN"), Bytes(4096, 0));
}

}  // namespace
}  // namespace mozaiq
