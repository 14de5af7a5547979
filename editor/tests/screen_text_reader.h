// Reads text back off a 320x200 screen by matching each 8x8 cell against
// the font.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "pc/screen.h"

namespace mozaiq::testing {

// The character codes at a text row and column (from 1), "?" for a cell that
// matches no character. A pixel counts as set when it is not 0.
inline std::string ReadScreenText(std::span<const std::uint8_t> pixels, int row, int column,
                                  int length) {
  std::string text;
  for (int i = 0; i < length; ++i) {
    const int x0 = 8 * (column - 1 + i);
    const int y0 = 8 * (row - 1);
    char found = '?';
    for (int c = 1; c < 256 && found == '?'; ++c) {
      const auto& glyph = pc::FontGlyph(static_cast<unsigned char>(c));
      bool match = true;
      for (int y = 0; y < 8 && match; ++y) {
        for (int x = 0; x < 8 && match; ++x) {
          const bool on = (glyph[y] >> (7 - x)) & 1;
          match = on == (pixels[(y0 + y) * pc::Screen::kWidth + x0 + x] != 0);
        }
      }
      if (match) {
        found = static_cast<char>(c);
      }
    }
    text += found;
  }
  return text;
}

}  // namespace mozaiq::testing
