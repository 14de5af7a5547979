#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_field.h"

namespace mozaiq {
namespace {

std::string Ext(int scan) {
  return std::string{'\0', static_cast<char>(scan)};
}
std::string Code(int code) {
  return std::string(1, static_cast<char>(code));
}

const std::string kRight = Ext(77), kLeft = Ext(75), kIns = Ext(82), kDel = Ext(83),
                  kHome = Ext(71), kEnd = Ext(79), kUp = Ext(72);
const std::string kEnter = Code(13), kEsc = Code(27), kBackspace = Code(8), kCtrlY = Code(25),
                  kCtrlT = Code(20), kCtrlR = Code(18);

struct FieldCase {
  const char* name;
  std::string initial;
  std::vector<std::string> keys;
  std::string expectedText;
  int expectedCursor;
  FieldStep expectedStep = FieldStep::Continue;  // of the last key
  bool expectedInsert = false;
  std::string allowed = "";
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
      ASSERT_EQ(step, FieldStep::Continue) << "ended early at key " << i;
    }
  }
  EXPECT_EQ(field.text, c.expectedText);
  EXPECT_EQ(field.cursor, c.expectedCursor);
  EXPECT_EQ(step, c.expectedStep);
  EXPECT_EQ(field.insert, c.expectedInsert);
  EXPECT_EQ(field.text.size(), c.initial.size());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FieldKeys,
    ::testing::Values(
        FieldCase{"DeleteAtSecondCell", "ABCD", {kRight, kDel}, "ACD ", 2},
        FieldCase{"BackspaceAtSecondCell", "ABCD", {kRight, kBackspace}, "BCD ", 1},
        FieldCase{"BackspaceAtFirstCellIgnored", "ABCD", {kBackspace}, "ABCD", 1},
        FieldCase{"BackspacePastEnd", "ABCD", {kEnd, kBackspace}, "ABC ", 4},
        FieldCase{"InsertPushesLastOff", "AB  ", {kIns, "x"}, "XAB ", 2, FieldStep::Continue, true},
        FieldCase{"InsertIntoFullText",
                  "ABCD",
                  {kRight, kIns, "x"},
                  "AXBC",
                  3,
                  FieldStep::Continue,
                  true},
        FieldCase{"InsertToggledBack", "AB  ", {kIns, kIns, "x"}, "XB  ", 2},
        FieldCase{"OverwriteReplaces", "ABCD", {"x", "y"}, "XYCD", 3},
        FieldCase{"TypingPastEndDoesNothing", "ABCD", {kEnd, "z", kRight}, "ABCD", 5},
        FieldCase{"LeftFromPastEnd", "ABCD", {kEnd, kLeft}, "ABCD", 4},
        FieldCase{"LeftAtFirstCell", "ABCD", {kLeft}, "ABCD", 1},
        FieldCase{"RightStopsPastEnd", "AB", {kRight, kRight, kRight, kRight}, "AB", 3},
        FieldCase{"EndAfterLastCharacter", "AB          ", {kEnd}, "AB          ", 3},
        FieldCase{"EndOnAllBlanks", "    ", {kRight, kEnd}, "    ", 1},
        FieldCase{"EndAtWidthDoesNothing",
                  "AB          ",
                  {kRight, kRight, kRight, kRight, kRight, kRight, kRight, kRight, kRight, kRight,
                   kRight, kEnd},
                  "AB          ",
                  12},
        FieldCase{"HomeReturns", "ABCD", {kRight, kRight, kHome}, "ABCD", 1},
        FieldCase{"DeletePastEndIgnored", "ABCD", {kEnd, kDel}, "ABCD", 5},
        FieldCase{"CtrlTBlanksToEnd", "ABCD", {kRight, kCtrlT}, "A   ", 2},
        FieldCase{"CtrlTPastEndIgnored", "ABCD", {kEnd, kCtrlT}, "ABCD", 5},
        FieldCase{"CtrlYBlanks", "ABCD", {kRight, kCtrlY}, "    ", 1},
        FieldCase{"CtrlYThenCtrlRRestores", "ABCD", {kCtrlY, "q", kRight, kCtrlR}, "ABCD", 1},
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
        FieldCase{"ControlCharacterIsTyped", "    ", {Code(9), Code(1)}, "\t\x01  ", 3},
        FieldCase{"OtherExtendedKeysIgnored", "ABCD", {kUp, Ext(59)}, "ABCD", 1},
        FieldCase{"EnterEnds", "ABCD", {"x", kEnter}, "XBCD", 2, FieldStep::Enter},
        FieldCase{"EscKeepsEdits", "    ", {"n", "a", kEsc}, "NA  ", 3, FieldStep::Escape},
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
    [](const auto& info) { return std::string(info.param.name); });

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

TEST(FieldResult, AllBlankText) {
  const std::string blank(4, ' ');
  EXPECT_EQ(FieldResult(blank, 1), blank);
  for (const int format : {2, 3, 4, 5}) {
    EXPECT_EQ(FieldResult(blank, format), "") << format;
  }
  EXPECT_EQ(FieldResult(blank, 6), blank);
  EXPECT_EQ(FieldResult(blank, 7), blank);
}

TEST(FieldCursor, UnderlineInOverwriteBlockInInsert) {
  EXPECT_EQ(FieldCursorLines(false).first, 6);
  EXPECT_EQ(FieldCursorLines(false).last, 7);
  EXPECT_EQ(FieldCursorLines(true).first, 3);
  EXPECT_EQ(FieldCursorLines(true).last, 7);
}

}  // namespace
}  // namespace mozaiq
