#include "screen/drawn_rectangles.h"

#include <algorithm>
#include <bit>
#include <optional>

namespace pc::detail {

namespace {

constexpr int kWidth = DrawnArea::kWidth;
constexpr int kCell = 8;

// The first x from `from` on whose bit is `set`, or kWidth.
int NextWith(const DrawnArea::Row& row, int from, bool set) {
  while (from < kWidth) {
    const int word = from / 64;
    std::uint64_t bits = set ? row[word] : ~row[word];
    bits &= ~std::uint64_t{0} << (from % 64);
    if (bits != 0) {
      return word * 64 + std::countr_zero(bits);
    }
    from = (word + 1) * 64;
  }
  return kWidth;
}

// Rectangles built row band by row band (a pixel row, or a row of cells):
// a run joins the rectangle that ends just above it with the same columns.
class Joiner {
 public:
  // False once there are more than kMostDrawnRectangles.
  bool AddBand(const DrawnArea::Row& row, int y, int height, int unit) {
    still_open_.clear();
    for (int x = NextWith(row, 0, true); x < kWidth; x = NextWith(row, x, true)) {
      const int end = NextWith(row, x, false);
      const PixelRect run{x * unit, y, (end - x) * unit, height};
      x = end;
      const auto joined = std::ranges::find_if(open_, [&](std::size_t i) {
        return rects_[i].x == run.x && rects_[i].width == run.width &&
               rects_[i].y + rects_[i].height == run.y;
      });
      if (joined != open_.end()) {
        rects_[*joined].height += height;
        still_open_.push_back(*joined);
      } else {
        still_open_.push_back(rects_.size());
        rects_.push_back(run);
      }
    }
    open_.swap(still_open_);
    return rects_.size() <= kMostDrawnRectangles;
  }

  std::vector<PixelRect> Take() { return std::move(rects_); }

 private:
  std::vector<PixelRect> rects_;
  std::vector<std::size_t> open_;  // the rectangles that end on the band above
  std::vector<std::size_t> still_open_;
};

std::optional<std::vector<PixelRect>> ExactRectangles(const DrawnArea& drawn) {
  Joiner joiner;
  for (int y = drawn.Top(); y <= drawn.Bottom(); ++y) {
    if (!joiner.AddBand(drawn.RowAt(y), y, 1, 1)) {
      return std::nullopt;
    }
  }
  return joiner.Take();
}

// The cells of a row of cells that hold a drawn pixel, one bit each.
DrawnArea::Row CellsOfBand(const DrawnArea& drawn, int band) {
  DrawnArea::Row pixels{};
  for (int y = band * kCell; y < (band + 1) * kCell; ++y) {
    for (int word = 0; word < DrawnArea::kWordsPerRow; ++word) {
      pixels[word] |= drawn.RowAt(y)[word];
    }
  }
  DrawnArea::Row cells{};
  for (int cell = 0; cell < kWidth / kCell; ++cell) {
    if ((pixels[cell / 8] >> (cell % 8 * kCell) & 0xFF) != 0) {
      cells[cell / 64] |= std::uint64_t{1} << (cell % 64);
    }
  }
  return cells;
}

std::optional<std::vector<PixelRect>> CellRectangles(const DrawnArea& drawn) {
  Joiner joiner;
  for (int band = drawn.Top() / kCell; band <= drawn.Bottom() / kCell; ++band) {
    if (!joiner.AddBand(CellsOfBand(drawn, band), band * kCell, kCell, kCell)) {
      return std::nullopt;
    }
  }
  return joiner.Take();
}

PixelRect BoundingBox(const DrawnArea& drawn) {
  int left = kWidth;
  int right = -1;
  for (int y = drawn.Top(); y <= drawn.Bottom(); ++y) {
    const DrawnArea::Row& row = drawn.RowAt(y);
    left = std::min(left, NextWith(row, 0, true));
    for (int word = DrawnArea::kWordsPerRow - 1; word >= 0; --word) {
      if (row[word] != 0) {
        right = std::max(right, word * 64 + 63 - std::countl_zero(row[word]));
        break;
      }
    }
  }
  return {left, drawn.Top(), right - left + 1, drawn.Bottom() - drawn.Top() + 1};
}

}  // namespace

std::vector<PixelRect> DrawnRectangles(const DrawnArea& drawn) {
  if (!drawn.Any()) {
    return {};
  }
  if (std::optional<std::vector<PixelRect>> exact = ExactRectangles(drawn)) {
    return std::move(*exact);
  }
  if (std::optional<std::vector<PixelRect>> cells = CellRectangles(drawn)) {
    return std::move(*cells);
  }
  return {BoundingBox(drawn)};
}

}  // namespace pc::detail
