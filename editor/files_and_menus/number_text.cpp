/*
 * Turns field text into a number, and a number into a whole one. ReadNumber skips leading blanks
 * and picks the hexadecimal or decimal reader by the prefix; both stop at an unfit character
 * instead of failing. Values stay double until WholePart caps them.
 */
#include "files_and_menus/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace mozaiq {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int HexDigit(char c) {
  if (IsDigit(c)) {
    return c - '0';
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  return -1;
}

double ReadHexadecimal(std::string_view digits) {
  double value = 0;
  for (const char c : digits) {
    const int digit = HexDigit(c);
    if (digit < 0) {
      break;
    }
    // "FF" gives 15, then 15 * 16 + 15 = 255.
    value = value * 16 + digit;
  }
  return value;
}

// Sign, digits and an optional decimal point with more digits; reading
// stops at the first character that cannot continue the number.
double ReadDecimal(std::string_view text) {
  double sign = 1;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    sign = text[0] == '-' ? -1 : 1;
    text.remove_prefix(1);
  }
  std::size_t end = 0;
  while (end < text.size() && IsDigit(text[end])) {
    ++end;
  }
  // Counts digits on both sides of the point but not the point itself, so "." reads as 0 while
  // ".5" is a number.
  std::size_t digits = end;
  if (end < text.size() && text[end] == '.') {
    for (++end; end < text.size() && IsDigit(text[end]); ++end) {
      ++digits;
    }
  }
  if (digits == 0) {
    return 0;
  }
  double value = 0;
  std::from_chars(text.data(), text.data() + end, value, std::chars_format::fixed);
  return sign * value;
}

}  // namespace

double ReadNumber(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    return 0;
  }
  text.remove_prefix(start);
  if (text.size() >= 2 && text[0] == '&' && (text[1] == 'H' || text[1] == 'h')) {
    return ReadHexadecimal(text.substr(2));
  }
  return ReadDecimal(text);
}

double RoundHalfEven(double value) {
  const double below = std::floor(value);
  const double fraction = value - below;
  if (fraction > 0.5) {
    return below + 1;
  }
  if (fraction < 0.5) {
    return below;
  }
  // An exact half: 2.5 gives 2 and 3.5 gives 4.
  return std::fmod(below, 2) == 0 ? below : below + 1;
}

std::int32_t WholePart(double value) {
  // Written as a negation so that NaN also ends here.
  if (!(value > 0)) {
    return 0;
  }
  const double whole = std::floor(value);
  // Capped before the cast, which is undefined for a double outside the integer's range.
  if (whole >= std::numeric_limits<std::int32_t>::max()) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(whole);
}

}  // namespace mozaiq
