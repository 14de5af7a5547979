#include "screen/scaler.h"

#include <algorithm>
#include <cstring>

namespace pc::detail {

namespace {

constexpr int kNarrowest = 8;
// The frame rows of this many screen rows ahead are asked for before they
// are written: the display server read them last, so each is a cache miss,
// and misses asked for together overlap.
constexpr int kRowsAhead = 8;

}  // namespace

void ScaleInto(const Screen& screen, const FramePalette& palette, const PixelRect& rect, int scale,
               Frame32 frame, int origin_x, int origin_y) {
  const std::size_t row_bytes = static_cast<std::size_t>(rect.width) * scale * 4;
  const std::size_t pitch = static_cast<std::size_t>(frame.pitch);
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    std::uint8_t* first = frame.pixels + static_cast<std::size_t>(origin_y + y * scale) * pitch +
                          static_cast<std::size_t>(origin_x + rect.x * scale) * 4;
    const std::uint8_t* pixel =
        screen.Memory().data() + static_cast<std::size_t>(y) * Screen::kWidth + rect.x;
    // Narrow pieces, such as an outline's sides, are cheaper drawn again than
    // copied.
    const bool narrow = rect.width <= kNarrowest;
    if (y + kRowsAhead < rect.y + rect.height) {
      for (int copy = 0; copy < scale; ++copy) {
        __builtin_prefetch(first + static_cast<std::size_t>(kRowsAhead * scale + copy) * pitch, 1);
      }
    }
    for (int copy = 0; copy < scale; ++copy) {
      std::uint8_t* row = first + static_cast<std::size_t>(copy) * pitch;
      if (copy > 0 && !narrow) {
        std::memcpy(row, first, row_bytes);
        continue;
      }
      auto* out = reinterpret_cast<std::uint32_t*>(row);
      for (int x = 0; x < rect.width; ++x) {
        out = std::fill_n(out, scale, palette[pixel[x]]);
      }
    }
  }
}

}  // namespace pc::detail
