// EditField on an in-memory screen: what it returns, what it leaves in the
// caller's text, and the cursor it draws.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "files_and_menus/text_field.h"
#include "pc/keys.h"

namespace mozaiq {
namespace {

namespace keys = pc::keys;

// Keys from a queue; the screen as it was at every key read.
class RecordingPc final : public PcAdapter {
 public:
  void ClearText() override {}
  void Print(std::string_view) override {}
  void PrintLine(std::string_view) override {}
  void SetTextCursor(int, int) override {}
  bool ConsoleIsTerminal() const override { return false; }
  void SetGraphicsMode() override { screen.Clear(); }
  void CheckDisplay() override {}
  pc::Screen& Display() override { return screen; }
  std::string ReadKeyNoWait() override {
    seen.push_back(screen);
    if (keys.empty()) {
      ADD_FAILURE() << "the field asked for more keys";
      return keys::kEnter;
    }
    std::string key = keys.front();
    keys.pop_front();
    return key;
  }
  void MouseCall(pc::MouseRegisters&) override {}
  bool Scripted() const override { return true; }
  std::uint64_t Milliseconds() const override { return 0; }
  void NextChangeAt(std::uint64_t) override {}

  pc::Screen screen;
  std::deque<std::string> keys;
  std::vector<pc::Screen> seen;
};

struct EditCase {
  std::string initial;
  std::vector<std::string> keys;
  int resultFormat;
  std::string result;
  std::string text;  // the caller's text afterwards
};

// Typing changes the caller's text in place, and the result format shapes the returned string
// alone. Esc returns itself, though the letters typed before it stay in the text. In the insert
// case x makes "XAB ", the second Left stays on the first cell, and y pushes the last space out,
// giving "YXAB".
TEST(EditField, KeySequencesAndResultFormats) {
  // From " 1 2  " format 2 cuts the spaces at the end, 3 those at the start and 4 both. From " 1
  // 2" format 5 takes out all spaces, 6 then pads on the right and 7 on the left, while 1 gives
  // the text as it is. Format 9 returns an empty string yet still edits the text.
  const EditCase cases[] = {
      {"    ", {" ", "1", " ", "2", keys::kEnter}, 1, " 1 2", " 1 2"},
      {"      ", {" ", "1", " ", "2", keys::kEnter}, 2, " 1 2", " 1 2  "},
      {"      ", {" ", "1", " ", "2", keys::kEnter}, 3, "1 2  ", " 1 2  "},
      {"      ", {" ", "1", " ", "2", keys::kEnter}, 4, "1 2", " 1 2  "},
      {"    ", {" ", "1", " ", "2", keys::kEnter}, 5, "12", " 1 2"},
      {"    ", {" ", "1", " ", "2", keys::kEnter}, 6, "12  ", " 1 2"},
      {"    ", {" ", "1", " ", "2", keys::kEnter}, 7, "  12", " 1 2"},
      {"    ", {"a", keys::kEnter}, 9, "", "A   "},
      {"AB  ", {keys::kIns, "x", keys::kLeft, keys::kLeft, "y", keys::kEnter}, 1, "YXAB", "YXAB"},
      {"    ", {"a", "b", keys::kEsc}, 6, keys::kEsc, "AB  "},
      {"ABCD",
       {std::string(1, keys::CtrlCode('Y')), std::string(1, keys::CtrlCode('R')), keys::kEnter},
       1,
       "ABCD",
       "ABCD"},
  };
  for (const EditCase& c : cases) {
    RecordingPc pc;
    pc.keys.assign(c.keys.begin(), c.keys.end());
    std::string text = c.initial;
    EXPECT_EQ(EditField(pc, 4, 26, text, 15, "", c.resultFormat, 1, kCaseUpper), c.result)
        << "format " << c.resultFormat << " on \"" << c.initial << '"';
    EXPECT_EQ(text, c.text) << "format " << c.resultFormat << " on \"" << c.initial << '"';
    EXPECT_TRUE(pc.keys.empty());
  }
}

TEST(EditField, FullFieldEndsByItselfWhenAsked) {
  RecordingPc pc;
  pc.keys = {"1", "2", "3", "4"};
  std::string text(4, ' ');
  // The queue holds no Enter, so the fourth digit must end the call; one more read would fail the
  // test.
  EXPECT_EQ(EditField(pc, 4, 26, text, 15, "0123456789", 7, kExitWhenFull, kCaseUpper), "1234");
  // "a" is not among the allowed characters and takes no cell, so the field is not full and needs
  // Enter.
  pc.keys = {"a", "5", keys::kEnter};
  text.assign(4, ' ');
  EXPECT_EQ(EditField(pc, 4, 26, text, 15, "0123456789", 1, kExitWhenFull, kCaseUpper), "5   ");
}

// Which pixel rows of the text cell at (row, column) differ from `plain`.
std::vector<int> ChangedRows(const pc::Screen& shown, const pc::Screen& plain, int row,
                             int column) {
  // Cells count from 1 and are 8 pixels square, so (4, 26) starts at pixel (200, 24). Stopping at
  // the first differing pixel lists a row once.
  std::vector<int> rows;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const int px = 8 * (column - 1) + x;
      const int py = 8 * (row - 1) + y;
      if (shown.Pixel(px, py) != plain.Pixel(px, py)) {
        rows.push_back(y);
        break;
      }
    }
  }
  return rows;
}

TEST(EditField, CursorIsAnUnderlineOrATallerBlockAndGoesAway) {
  RecordingPc pc;
  // Three keys give three pictures: before q, after q and after Ins.
  pc.keys = {"q", keys::kIns, keys::kEnter};
  std::string text = "AB  ";
  // A colour other than the field's 15, so the check below proves that the field leaves its own
  // colour set.
  pc.SetTextColour(7);
  EditField(pc, 4, 26, text, 15, "", 6, 1, kCaseUpper);
  ASSERT_EQ(pc.seen.size(), 3u);
  EXPECT_EQ(pc.TextColour(), 15);

  pc::Screen plainAB;
  plainAB.PrintText(4, 26, "AB  ", 15);
  pc::Screen plainQB;
  plainQB.PrintText(4, 26, "QB  ", 15);
  const std::vector<int> underline = {6, 7};
  const std::vector<int> block = {3, 4, 5, 6, 7};
  // At entry the cursor underlines the first cell, then the second.
  EXPECT_EQ(ChangedRows(pc.seen[0], plainAB, 4, 26), underline);
  EXPECT_TRUE(ChangedRows(pc.seen[0], plainAB, 4, 27).empty());
  EXPECT_EQ(ChangedRows(pc.seen[1], plainQB, 4, 27), underline);
  EXPECT_TRUE(ChangedRows(pc.seen[1], plainQB, 4, 26).empty());
  // Insert mode makes it taller; the character under it shows inverted.
  EXPECT_EQ(ChangedRows(pc.seen[2], plainQB, 4, 27), block);
  const int bx = 8 * 26;
  const int by = 8 * 3;
  for (int y = 3; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(pc.seen[2].Pixel(bx + x, by + y), plainQB.Pixel(bx + x, by + y) == 0 ? 15 : 0);
    }
  }
  // Gone once the field returns.
  for (int column = 26; column <= 30; ++column) {
    // Columns 26 to 29 are the field's four cells and 30 is the one after them.
    EXPECT_TRUE(ChangedRows(pc.screen, plainQB, 4, column).empty()) << column;
  }
}

TEST(EditField, CursorPastTheLastCellStaysOnScreenAndRestoresIt) {
  RecordingPc pc;
  pc.screen.PrintText(4, 30, "Z", 7);
  const pc::Screen before = pc.screen;
  pc.keys = {"a", "b", "c", "d", "e", keys::kEnter};
  std::string text(4, ' ');
  // The field is full after "d", so "e" changes nothing. seen[4] was taken after those four keys,
  // with the cursor over the "Z" in column 30.
  EXPECT_EQ(EditField(pc, 4, 26, text, 15, "", 1, 1, kCaseUpper), "ABCD");
  // Past the field the cursor covers the next cell, whatever it held.
  EXPECT_EQ(ChangedRows(pc.seen[4], before, 4, 30), (std::vector<int>{6, 7}));
  EXPECT_TRUE(ChangedRows(pc.screen, before, 4, 30).empty());
}

}  // namespace
}  // namespace mozaiq
