#include "screen/drawn_rectangles.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <random>
#include <vector>

namespace pc::detail {
namespace {

DrawnArea AreaOf(std::initializer_list<std::array<int, 4>> rectangles) {
  DrawnArea area;
  for (const auto& [left, top, right, bottom] : rectangles) {
    area.Add(left, top, right, bottom);
  }
  return area;
}

// A checkerboard of single pixels over the inclusive rectangle.
DrawnArea Checkerboard(int left, int top, int right, int bottom) {
  DrawnArea area;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left + (y - top) % 2; x <= right; x += 2) {
      area.Add(x, y, x, y);
    }
  }
  return area;
}

// Single pixels 16 apart from (1, 2) on, up to (300, 190).
DrawnArea SparseDots() {
  DrawnArea area;
  for (int y = 2; y <= 190; y += 16) {
    for (int x = 1; x <= 300; x += 16) {
      area.Add(x, y, x, y);
    }
  }
  return area;
}

TEST(DrawnRectangles, RunsJoinTheRunsOfTheSameColumnsBelow) {
  struct Case {
    const char* what;
    DrawnArea drawn;
    std::vector<PixelRect> rects;
  };
  const std::vector<Case> cases = {
      {"nothing", {}, {}},
      {"one pixel", AreaOf({{319, 199, 319, 199}}), {{319, 199, 1, 1}}},
      {"runs across words", AreaOf({{60, 3, 130, 3}}), {{60, 3, 71, 1}}},
      {"a column", AreaOf({{2, 0, 2, 9}}), {{2, 0, 1, 10}}},
      {"a staircase", AreaOf({{0, 0, 0, 1}, {1, 2, 1, 2}}), {{0, 0, 1, 2}, {1, 2, 1, 1}}},
      {"a gap", AreaOf({{0, 0, 0, 0}, {0, 2, 0, 2}}), {{0, 0, 1, 1}, {0, 2, 1, 1}}},
      {"an outline of 160x144",
       AreaOf({{0, 0, 159, 0}, {0, 143, 159, 143}, {0, 0, 0, 143}, {159, 0, 159, 143}}),
       {{0, 0, 160, 1}, {0, 1, 1, 142}, {159, 1, 1, 142}, {0, 143, 160, 1}}},
      {"the whole screen", AreaOf({{0, 0, 319, 199}}), {{0, 0, 320, 200}}},
      {"too many runs: their 8x8 cells", Checkerboard(4, 4, 19, 19), {{0, 0, 24, 24}}},
      {"too many cells: the bounding box", SparseDots(), {{1, 2, 289, 177}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DrawnRectangles(c.drawn), c.rects) << c.what;
  }
}

// Each drawn pixel lies in exactly one rectangle; while there are few
// rectangles they hold nothing else.
TEST(DrawnRectangles, CoverEveryDrawnPixelOnce) {
  std::mt19937 random(21);
  for (int trial = 0; trial < 300; ++trial) {
    DrawnArea drawn;
    const int shapes = trial % 40 + 1;
    for (int i = 0; i < shapes; ++i) {
      const int left = static_cast<int>(random() % 320), top = static_cast<int>(random() % 200);
      const int right =
          std::min(319, left + static_cast<int>(random() % (trial % 3 == 0 ? 3 : 90)));
      const int bottom = std::min(199, top + static_cast<int>(random() % 40));
      drawn.Add(left, top, right, bottom);
    }
    std::vector<int> covered(320 * 200, 0);
    const std::vector<PixelRect> rects = DrawnRectangles(drawn);
    ASSERT_LE(rects.size(), kMostDrawnRectangles);
    for (const PixelRect& rect : rects) {
      for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
          ++covered[y * 320 + x];
        }
      }
    }
    const bool exact = rects.size() < kMostDrawnRectangles / 2;
    int wrong = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        const int times = covered[y * 320 + x];
        wrong += drawn.Has(x, y) ? times != 1 : times > 1 || (exact && times != 0);
      }
    }
    EXPECT_EQ(wrong, 0) << "trial " << trial << ", " << rects.size() << " rectangles";
  }
}

}  // namespace
}  // namespace pc::detail
