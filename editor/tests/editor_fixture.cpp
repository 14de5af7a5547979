#include "editor_fixture.h"

namespace mozaiq::testing {

std::string EditorTest::TextAt(int row, int column, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) {
    const int x0 = 8 * (column - 1 + i);
    const int y0 = 8 * (row - 1);
    char found = '?';
    for (int c = 32; c < 127 && found == '?'; ++c) {
      const auto& glyph = pc::FontGlyph(static_cast<unsigned char>(c));
      bool match = true;
      for (int y = 0; y < 8 && match; ++y) {
        for (int x = 0; x < 8 && match; ++x) {
          const bool on = (glyph[y] >> (7 - x)) & 1;
          const int index = Px(x0 + x, y0 + y);
          match = on ? index != 0 : index == 0;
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
