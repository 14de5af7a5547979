/*
 * Checks the number helpers on plain values: reading a number from typed text, rounding it, and
 * cutting it to a whole part.
 */
#include <gtest/gtest.h>

#include <limits>

#include "files_and_menus/number_text.h"

namespace mozaiq {
namespace {

// Reading stops at the first character that does not fit, so "1.2.3" gives 1.2 and "1 2" gives 1.
// Text without a leading number gives 0, and so does "-&H10", as a sign is not accepted before &H.
TEST(ReadNumber, DecimalHexadecimalAndNothing) {
  const std::pair<const char*, double> cases[] = {{"255 ", 255},  {"256 ", 256},
                                                  {"  -1", -1},   {"-1  ", -1},
                                                  {"0.5 ", 0.5},  {"1.5", 1.5},
                                                  {"+7", 7},      {".5", 0.5},
                                                  {"5.", 5},      {"-2.25", -2.25},
                                                  {"&H10", 16},   {" &HFF ", 255},
                                                  {"&h1f", 31},   {"&HFFFFFF", 16777215},
                                                  {"&H", 0},      {"&HG", 0},
                                                  {"", 0},        {"    ", 0},
                                                  {"ABC", 0},     {"-", 0},
                                                  {"12AB", 12},   {"1 2", 1},
                                                  {"-&H10", 0},   {"00000128", 128},
                                                  {"1.2.3", 1.2}, {"3-", 3}};
  for (const auto& [text, value] : cases) {
    EXPECT_DOUBLE_EQ(ReadNumber(text), value) << '"' << text << '"';
  }
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  const std::pair<double, double> cases[] = {{0.5, 0},     {1.5, 2},   {2.5, 2},  {-0.5, 0},
                                             {-1.5, -2},   {-2.5, -2}, {2.4, 2},  {2.6, 3},
                                             {255.5, 256}, {7, 7},     {-3.2, -3}};
  for (const auto& [value, rounded] : cases) {
    EXPECT_EQ(RoundHalfEven(value), rounded) << value;
  }
}

// Both 0.5 and -3 give 0, so a caller that treats them differently must test the number before
// cutting it. 99999999 is the largest decimal that fits eight characters, and 1e12 stops at the
// 32-bit maximum instead of overflowing.
TEST(WholePart, PositiveNumbersOnly) {
  EXPECT_EQ(WholePart(0.5), 0);
  EXPECT_EQ(WholePart(1.99), 1);
  EXPECT_EQ(WholePart(128), 128);
  EXPECT_EQ(WholePart(-3), 0);
  EXPECT_EQ(WholePart(99999999), 99999999);
  EXPECT_EQ(WholePart(1e12), std::numeric_limits<std::int32_t>::max());
}

}  // namespace
}  // namespace mozaiq
