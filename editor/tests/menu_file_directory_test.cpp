// Key "4" of the file menu: the current folder a page at a time, then the
// menu as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files_and_menus/file_directory.h"
#include "files_temp_dir.h"
#include "menu_script_run.h"

namespace mozaiq {
namespace {

using testing::ReadBytes;
using testing::ScriptedEditor;
using testing::TempDir;
using testing::WriteBytes;

// Sizes up to 999999 print as plain digits. Larger ones are rounded up to K, M or G, taking the
// first unit whose count fits five digits: 1000000 / 1024 is 976.6, shown as 00977K. One byte over
// 99999K would need 100000K, so it becomes 00098M. G is the last unit, and its count is held at
// 99999.
TEST(FileDirectory, SizesFitSixCells) {
  const std::pair<std::uintmax_t, std::string> cases[] = {
      {0, "000000"},
      {999999, "999999"},
      {1000000, "00977K"},
      {99999ull * 1024, "99999K"},
      {99999ull * 1024 + 1, "00098M"},
      {1ull << 40, "01024G"},
      {UINTMAX_MAX, "99999G"},
  };
  for (const auto& [size, text] : cases) {
    EXPECT_EQ(SizeText(size), text) << size;
  }
}

// A listing line: the name in 12 cells, a blank, the size in 6.
std::string Line(std::string name, const std::string& size) {
  // Resizing both pads short names and cuts long ones to 12 cells. The size is set to the right,
  // so "<DIR>" gets one blank in front.
  name.resize(12, ' ');
  return name + " " + std::string(6 - size.size(), ' ') + size;
}

// Seventeen entries are listed, fifteen to a page, so two remain for the second page. The order
// ignores case, which puts "b.map" before "N01.BIN", and ".hidden" is left out.
TEST(FileDirectory, PagesThroughTheFolderSortedByNameThenTheMenuComesBack) {
  TempDir dir;
  WriteBytes(dir / "b.map", std::vector<std::uint8_t>(1000));
  WriteBytes(dir / "A.BIN", std::vector<std::uint8_t>(16));
  WriteBytes(dir / "caf\xc3\xa9.asm", std::vector<std::uint8_t>(3));  // café.asm
  // At 20 characters the name exceeds its 12 cells, so the listing shows the first 11 and then the
  // mark \xaf.
  WriteBytes(dir / "a_very_long_name.bin", std::vector<std::uint8_t>(5));
  WriteBytes(dir / ".hidden", std::vector<std::uint8_t>(1));
  std::filesystem::create_directory(dir / "Tiles");
  for (int i = 1; i <= 12; ++i) {
    const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
    WriteBytes(dir / ("N" + number + ".BIN"), std::vector<std::uint8_t>(i));
  }
  ScriptedEditor editor;
  ASSERT_EQ(editor.Run(dir.Path(), "key Enter\nkey f\n" + editor.Dump("menu") + "key 4\n" +
                                       editor.Dump("page1") + "key x\n" + editor.Dump("page2") +
                                       "key Esc\n" + editor.Dump("back") + "key e\nkey Esc\n"),
            0)
      << editor.Errors();

  EXPECT_EQ(editor.ScreenText("page1", 2, 20, 15), "File Directory:");
  const std::vector<std::string> page1 = {
      Line("A.BIN", "000016"),       Line("a_very_long\xaf", "000005"), Line("b.map", "001000"),
      Line("caf\x82.asm", "000003"), Line("N01.BIN", "000001"),         Line("N02.BIN", "000002"),
      Line("N03.BIN", "000003"),     Line("N04.BIN", "000004"),         Line("N05.BIN", "000005"),
      Line("N06.BIN", "000006"),     Line("N07.BIN", "000007"),         Line("N08.BIN", "000008"),
      Line("N09.BIN", "000009"),     Line("N10.BIN", "000010"),         Line("N11.BIN", "000011"),
  };
  for (std::size_t i = 0; i < page1.size(); ++i) {
    EXPECT_EQ(editor.ScreenText("page1", 4 + static_cast<int>(i), 20, 19), page1[i]) << i;
  }
  EXPECT_EQ(editor.ScreenText("page2", 2, 20, 15), "File Directory:");
  EXPECT_EQ(editor.ScreenText("page2", 4, 20, 19), Line("N12.BIN", "000012"));
  EXPECT_EQ(editor.ScreenText("page2", 5, 20, 19), Line("Tiles", "<DIR>"));
  // The rows that page one had filled must be blank again, or old names would remain under the two
  // new lines.
  for (int row = 6; row <= 18; ++row) {
    EXPECT_EQ(editor.ScreenText("page2", row, 20, 19), std::string(19, ' ')) << row;
  }
  // The key after the last page is the directory's, not the menu's.
  EXPECT_EQ(ReadBytes(editor.DumpFile("back")), ReadBytes(editor.DumpFile("menu")));
}

TEST(FileDirectory, AnEmptyFolderShowsTheTitleAndWaitsForAKey) {
  TempDir dir;
  ScriptedEditor editor;
  // In the menu, "1" opens the load dialog. Finding the menu unchanged after it shows that the
  // directory's wait took the key.
  ASSERT_EQ(editor.Run(dir.Path(), "key Enter\nkey f\n" + editor.Dump("menu") + "key 4\n" +
                                       editor.Dump("empty") + "key 1\n" + editor.Dump("back") +
                                       "key e\nkey Esc\n"),
            0)
      << editor.Errors();
  EXPECT_EQ(editor.ScreenText("empty", 2, 20, 15), "File Directory:");
  EXPECT_EQ(editor.ScreenText("empty", 4, 20, 19), std::string(19, ' '));
  EXPECT_EQ(ReadBytes(editor.DumpFile("back")), ReadBytes(editor.DumpFile("menu")));
}

}  // namespace
}  // namespace mozaiq
