#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files_and_menus/text_field.h"
#include "pc/keys.h"

namespace mozaiq {
namespace {

namespace keys = pc::keys;

// Control keys arrive as a one-character string, so Ctrl('A') is "\x01".
std::string Ctrl(char letter) {
  return std::string(1, keys::CtrlCode(letter));
}

// The cases fill this by position, so a case that sets a late member has to spell out the ones
// before it, and a new member belongs at the end.
struct FieldCase {
  const char* name;
  std::string initial;
  std::vector<std::string> keys;
  std::string expectedText;
  // Counts from 1 and may stand one past the text, at 5 for a field of four cells.
  int expectedCursor;
  FieldStep expectedStep = FieldStep::Continue;  // of the last key
  bool expectedInsert = false;
  // Empty accepts every character. Otherwise a letter is tested after its case is changed, so "a"
  // passes an allowed "A" in upper-case mode.
  std::string allowed = "";
  // With the default of 1, a full field keeps waiting for a key.
  int exitWhenFull = 1;
  int caseMode = kCaseUpper;
};

void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << c.name;
}

class FieldKeys : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldKeys, EditsTextAndCursor) {
  const FieldCase& c = GetParam();
  FieldState field(c.initial);
  FieldStep step = FieldStep::Continue;
  for (std::size_t i = 0; i < c.keys.size(); ++i) {
    step = ApplyFieldKey(field, c.keys[i], c.allowed, c.exitWhenFull, c.caseMode);
    if (i + 1 < c.keys.size()) {
      // Stops the case here, since keys applied after the entry has ended would make the checks
      // below meaningless.
      ASSERT_EQ(step, FieldStep::Continue) << "ended early at key " << i;
    }
  }
  EXPECT_EQ(field.text, c.expectedText);
  EXPECT_EQ(field.cursor, c.expectedCursor);
  EXPECT_EQ(step, c.expectedStep);
  EXPECT_EQ(field.insert, c.expectedInsert);
  // The text keeps its width whatever is typed: deleting adds a blank at the end, and inserting
  // pushes the last character off.
  EXPECT_EQ(field.text.size(), c.initial.size());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FieldKeys,
    ::testing::Values(
        FieldCase{"DeleteAtSecondCell", "ABCD", {keys::kRight, keys::kDel}, "ACD ", 2},
        FieldCase{"BackspaceAtSecondCell", "ABCD", {keys::kRight, keys::kBackspace}, "BCD ", 1},
        FieldCase{"BackspaceAtFirstCellIgnored", "ABCD", {keys::kBackspace}, "ABCD", 1},
        FieldCase{"BackspacePastEnd", "ABCD", {keys::kEnd, keys::kBackspace}, "ABC ", 4},
        FieldCase{
            "InsertPushesLastOff", "AB  ", {keys::kIns, "x"}, "XAB ", 2, FieldStep::Continue, true},
        FieldCase{"InsertIntoFullText",
                  "ABCD",
                  {keys::kRight, keys::kIns, "x"},
                  "AXBC",
                  3,
                  FieldStep::Continue,
                  true},
        FieldCase{"InsertToggledBack", "AB  ", {keys::kIns, keys::kIns, "x"}, "XB  ", 2},
        FieldCase{"OverwriteReplaces", "ABCD", {"x", "y"}, "XYCD", 3},
        FieldCase{"TypingPastEndDoesNothing", "ABCD", {keys::kEnd, "z", keys::kRight}, "ABCD", 5},
        FieldCase{"LeftFromPastEnd", "ABCD", {keys::kEnd, keys::kLeft}, "ABCD", 4},
        FieldCase{"LeftAtFirstCell", "ABCD", {keys::kLeft}, "ABCD", 1},
        FieldCase{"RightStopsPastEnd",
                  "AB",
                  {keys::kRight, keys::kRight, keys::kRight, keys::kRight},
                  "AB",
                  3},
        FieldCase{"EndAfterLastCharacter", "AB          ", {keys::kEnd}, "AB          ", 3},
        FieldCase{"EndOnAllBlanks", "    ", {keys::kRight, keys::kEnd}, "    ", 1},
        FieldCase{
            "EndAtWidthDoesNothing",
            "AB          ",
            {keys::kRight, keys::kRight, keys::kRight, keys::kRight, keys::kRight, keys::kRight,
             keys::kRight, keys::kRight, keys::kRight, keys::kRight, keys::kRight, keys::kEnd},
            "AB          ",
            12},
        FieldCase{"HomeReturns", "ABCD", {keys::kRight, keys::kRight, keys::kHome}, "ABCD", 1},
        FieldCase{"DeletePastEndIgnored", "ABCD", {keys::kEnd, keys::kDel}, "ABCD", 5},
        FieldCase{"CtrlTBlanksToEnd", "ABCD", {keys::kRight, Ctrl('T')}, "A   ", 2},
        FieldCase{"CtrlTPastEndIgnored", "ABCD", {keys::kEnd, Ctrl('T')}, "ABCD", 5},
        FieldCase{"CtrlYBlanks", "ABCD", {keys::kRight, Ctrl('Y')}, "    ", 1},
        FieldCase{
            "CtrlYThenCtrlRRestores", "ABCD", {Ctrl('Y'), "q", keys::kRight, Ctrl('R')}, "ABCD", 1},
        FieldCase{"UpperCase", "    ", {"a", "B"}, "AB  ", 3},
        FieldCase{"LowerCase",
                  "    ",
                  {"a", "B"},
                  "ab  ",
                  3,
                  FieldStep::Continue,
                  false,
                  "",
                  1,
                  kCaseLower},
        FieldCase{"AsTyped",
                  "    ",
                  {"a", "B"},
                  "aB  ",
                  3,
                  FieldStep::Continue,
                  false,
                  "",
                  1,
                  kCaseAsTyped},
        FieldCase{"AllowedDigitsOnly",
                  "    ",
                  {"a", "5", "-"},
                  "5   ",
                  2,
                  FieldStep::Continue,
                  false,
                  "0123456789"},
        FieldCase{
            "AllowedTestsUpperCase", "    ", {"a"}, "A   ", 2, FieldStep::Continue, false, "A"},
        FieldCase{"ControlCharacterIsTyped", "    ", {keys::kTab, Ctrl('A')}, "\t\x01  ", 3},
        FieldCase{"OtherExtendedKeysIgnored", "ABCD", {keys::kUp, keys::FunctionKey(1)}, "ABCD", 1},
        FieldCase{"EnterEnds", "ABCD", {"x", keys::kEnter}, "XBCD", 2, FieldStep::Enter},
        FieldCase{"EscKeepsEdits", "    ", {"n", "a", keys::kEsc}, "NA  ", 3, FieldStep::Escape},
        FieldCase{"FullFieldEndsWhenAsked",
                  "    ",
                  {"a", "b", "c", "d"},
                  "ABCD",
                  5,
                  FieldStep::Enter,
                  false,
                  "",
                  kExitWhenFull},
        FieldCase{"FullFieldWaitsOtherwise", "    ", {"a", "b", "c", "d"}, "ABCD", 5}),
    [](const auto& test) { return std::string(test.param.name); });

// Format 1 keeps the text, 2 drops trailing blanks, 3 leading ones, and 4 both. Format 5 removes
// inner blanks too, so " 1 2" becomes "12"; 6 and 7 pad that back to the original width, on the
// right and on the left. Numbers outside 1 to 7 give an empty string.
TEST(FieldResult, SevenFormats) {
  const std::string text = " 1 2";
  EXPECT_EQ(FieldResult(text, 1), " 1 2");
  EXPECT_EQ(FieldResult(" 1 2  ", 2), " 1 2");
  EXPECT_EQ(FieldResult(text, 3), "1 2");
  EXPECT_EQ(FieldResult(" 1 2  ", 4), "1 2");
  EXPECT_EQ(FieldResult(text, 5), "12");
  EXPECT_EQ(FieldResult(text, 6), "12  ");
  EXPECT_EQ(FieldResult(text, 7), "  12");
  EXPECT_EQ(FieldResult(text, 0), "");
  EXPECT_EQ(FieldResult(text, 8), "");
}

// With nothing but blanks, the trimming formats give an empty string, while 6 and 7 still return
// the full width of four.
TEST(FieldResult, AllBlankText) {
  const std::string blank(4, ' ');
  EXPECT_EQ(FieldResult(blank, 1), blank);
  for (const int format : {2, 3, 4, 5}) {
    EXPECT_EQ(FieldResult(blank, format), "") << format;
  }
  EXPECT_EQ(FieldResult(blank, 6), blank);
  EXPECT_EQ(FieldResult(blank, 7), blank);
}

// Lines count from 0 at the top of the 8-line character cell, so 6 to 7 is a thin bar at the
// bottom and 3 to 7 fills the lower five lines.
TEST(FieldCursor, UnderlineInOverwriteBlockInInsert) {
  EXPECT_EQ(FieldCursorLines(false).first, 6);
  EXPECT_EQ(FieldCursorLines(false).last, 7);
  EXPECT_EQ(FieldCursorLines(true).first, 3);
  EXPECT_EQ(FieldCursorLines(true).last, 7);
}

}  // namespace
}  // namespace mozaiq
