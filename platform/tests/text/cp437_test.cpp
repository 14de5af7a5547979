// The PC's character codes as Unicode and UTF-8, both ways.
#include "text/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace pc::detail {
namespace {

std::string AllCodes() {
  std::string codes;
  for (int code = 0; code < 256; ++code) {
    codes += static_cast<char>(code);
  }
  return codes;
}

TEST(Cp437, EveryCodeIsADistinctCharacterAndBack) {
  std::set<char32_t> characters;
  for (int code = 0; code < 256; ++code) {
    const char32_t character = Cp437Character(static_cast<unsigned char>(code));
    characters.insert(character);
    EXPECT_EQ(Cp437Code(character), code) << code;
  }
  EXPECT_EQ(characters.size(), 256u);
  EXPECT_EQ(Cp437FromUtf8(Cp437ToUtf8(AllCodes())), AllCodes());
}

struct CodeCase {
  int code;
  std::string utf8;
};

TEST(Cp437, CodesAndTheirUtf8) {
  const CodeCase cases[] = {
      {65, "A"},
      {127, "\x7f"},
      {128, "\xc3\x87"},
      {129, "\xc3\xbc"},
      {130, "\xc3\xa9"},
      {156, "\xc2\xa3"},
      {158, "\xe2\x82\xa7"},
      {176, "\xe2\x96\x91"},
      {196, "\xe2\x94\x80"},
      {219, "\xe2\x96\x88"},
      {224, "\xce\xb1"},
      {225, "\xc3\x9f"},
      {236, "\xe2\x88\x9e"},
      {254, "\xe2\x96\xa0"},
      {255, "\xc2\xa0"},
  };
  for (const CodeCase& c : cases) {
    EXPECT_EQ(Cp437ToUtf8(std::string(1, static_cast<char>(c.code))), c.utf8) << c.code;
    EXPECT_EQ(Cp437FromUtf8(c.utf8), std::string(1, static_cast<char>(c.code))) << c.code;
  }
}

TEST(Cp437, CharactersWithoutACodeAndInvalidUtf8AreDroppedOrStoodIn) {
  const std::string text =
      "a\xe2\x82\xac"      // €: no code
      "b\xc0\xaf"          // overlong
      "c\xed\xa0\x80"      // a surrogate
      "d\xf4\x90\x80\x80"  // past U+10FFFF
      "e\xe9"              // a Latin-1 byte
      "f\xc3";             // cut off
  EXPECT_EQ(Cp437FromUtf8(text), "abcdef");
  EXPECT_EQ(Cp437FromUtf8(text, '?'), "a?b??c???d????e?f?");
}

}  // namespace
}  // namespace pc::detail
