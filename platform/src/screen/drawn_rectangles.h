// The drawn pixels as rectangles of screen pixels, few enough to send to a
// window one by one.
#pragma once

#include <cstddef>
#include <vector>

#include "pc/drawn_area.h"

namespace pc::detail {

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

// At most this many rectangles come out.
inline constexpr std::size_t kMostDrawnRectangles = 64;

// Each run of drawn pixels in a row, joined with the runs of the same columns
// in the rows below it: an outline is four rectangles holding exactly its
// pixels. Where that takes too many, the 8x8 cells that hold drawn pixels,
// joined the same way; where even those take too many, the bounding box.
std::vector<PixelRect> DrawnRectangles(const DrawnArea& drawn);

}  // namespace pc::detail
