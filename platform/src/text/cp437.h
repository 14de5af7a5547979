// The PC's character codes (code page 437) and Unicode, and UTF-8 text.
// Codes 0..127 are ASCII (the font draws symbols for the control codes, but
// they stand for themselves); 128..255 are the accented letters, signs, box
// drawing and Greek letters of the PC's character set.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pc::detail {

char32_t Cp437Character(unsigned char code);
// Nothing for a character the code page does not hold.
std::optional<unsigned char> Cp437Code(char32_t character);

// The first character of a non-empty `text`, which loses it; nothing when
// the first byte starts no valid UTF-8 sequence, and then only that byte is
// lost.
std::optional<char32_t> TakeUtf8Character(std::string_view& text);

std::string Cp437ToUtf8(std::string_view codes);
// UTF-8 text as codes: a character without a code, and a byte of invalid
// UTF-8, is dropped, or becomes `stand_in` when one is given.
std::string Cp437FromUtf8(std::string_view utf8, std::optional<char> stand_in = std::nullopt);

}  // namespace pc::detail
