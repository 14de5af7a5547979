#include "screen/scaler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace pc::detail {
namespace {

constexpr std::uint32_t kUntouched = 0xDEADBEEF;

// A screen whose every pixel has its own mix of x and y.
Screen PatternScreen() {
  Screen screen;
  for (int y = 0; y < Screen::kHeight; ++y) {
    for (int x = 0; x < Screen::kWidth; ++x) {
      screen.SetPixel(x, y, static_cast<std::uint8_t>(x * 7 + y * 13));
    }
  }
  return screen;
}

FramePalette TestPalette() {
  FramePalette palette;
  for (std::uint32_t i = 0; i < 256; ++i) {
    palette[i] = 0x010203u * i + 0x100000u;
  }
  return palette;
}

TEST(Scaler, DrawsExactlyTheRectangleAtEveryWholeScale) {
  const Screen screen = PatternScreen();
  const FramePalette palette = TestPalette();
  const std::vector<PixelRect> rects = {
      {0, 0, 8, 8}, {312, 192, 8, 8}, {40, 96, 16, 8}, {0, 0, 320, 200}};
  constexpr int kOriginX = 5, kOriginY = 3;
  for (int scale = 1; scale <= 4; ++scale) {
    const int width = Screen::kWidth * scale + 2 * kOriginX;
    const int height = Screen::kHeight * scale + 2 * kOriginY;
    const int pitch_pixels = width + 3;  // rows wider than the picture
    for (const PixelRect& rect : rects) {
      std::vector<std::uint32_t> frame(static_cast<std::size_t>(pitch_pixels) * height, kUntouched);
      ScaleInto(screen, palette, rect, scale,
                Frame32{reinterpret_cast<std::uint8_t*>(frame.data()), pitch_pixels * 4}, kOriginX,
                kOriginY);
      int wrong = 0;
      for (int fy = 0; fy < height; ++fy) {
        for (int fx = 0; fx < pitch_pixels; ++fx) {
          const int sx = fx - kOriginX, sy = fy - kOriginY;
          const bool inside = sx >= rect.x * scale && sx < (rect.x + rect.width) * scale &&
                              sy >= rect.y * scale && sy < (rect.y + rect.height) * scale;
          const std::uint32_t expected =
              inside ? palette[screen.Pixel(sx / scale, sy / scale)] : kUntouched;
          wrong += frame[static_cast<std::size_t>(fy) * pitch_pixels + fx] != expected;
        }
      }
      EXPECT_EQ(wrong, 0) << "scale " << scale << ", rectangle at " << rect.x << "," << rect.y;
    }
  }
}

}  // namespace
}  // namespace pc::detail
