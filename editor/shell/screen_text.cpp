/*
 * Formats numbers as digit strings of a fixed width.
 */
#include "shell/screen_text.h"

namespace mozaiq {

std::string PaddedNumber(std::int64_t value, int width) {
  // Negating as unsigned also works for the lowest 64-bit value, whose positive counterpart does
  // not fit in int64_t.
  std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  // With width 3, 7 becomes "007" and 1234 becomes "234". Width must be at least 1.
  std::string text = std::string(width - 1, '0') + std::to_string(magnitude);
  return text.substr(text.size() - width);
}

}  // namespace mozaiq
