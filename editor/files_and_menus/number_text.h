// Numbers typed into the map menu's fields.
#pragma once

#include <cstdint>
#include <string_view>

namespace mozaiq {

// The number a field's text holds: blanks around it ignored, a decimal number
// with an optional sign and decimal point, or a hexadecimal one after "&H".
// Reading stops at the first character that cannot continue the number; a
// text that holds no number is 0.
double ReadNumber(std::string_view text);

// The nearest integer, a half going to the even one.
double RoundHalfEven(double value);

// The whole part of a number above 0, capped to the 32-bit range.
std::int32_t WholePart(double value);

}  // namespace mozaiq
