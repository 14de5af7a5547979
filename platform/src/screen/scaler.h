// Screen pixels drawn at a whole multiple of their size into a frame of
// 32-bit pixels, the palette applied on the way.
#pragma once

#include <array>
#include <cstdint>

#include "pc/screen.h"
#include "screen/drawn_rectangles.h"

namespace pc::detail {

// The 256 palette entries as pixels of the frame.
using FramePalette = std::array<std::uint32_t, 256>;

struct Frame32 {
  std::uint8_t* pixels = nullptr;  // the top-left pixel
  int pitch = 0;                   // bytes from one row to the next
};

// Draws the screen pixels of `rect` (on the screen), each a `scale` x `scale`
// square of its colour, into `frame` with the screen's top-left pixel at
// frame pixel (origin_x, origin_y).
void ScaleInto(const Screen& screen, const FramePalette& palette, const PixelRect& rect, int scale,
               Frame32 frame, int origin_x, int origin_y);

}  // namespace pc::detail
