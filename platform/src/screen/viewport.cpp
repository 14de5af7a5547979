#include "screen/viewport.h"

#include <algorithm>

#include "pc/screen.h"

namespace pc::detail {

Viewport FitViewport(int window_width, int window_height) {
  constexpr int kW = Screen::kWidth;
  constexpr int kH = Screen::kHeight;
  const int scale = std::min(window_width / kW, window_height / kH);
  Viewport viewport;
  if (scale >= 1) {
    viewport.width = kW * scale;
    viewport.height = kH * scale;
  } else if (window_width * kH <= window_height * kW) {
    viewport.width = std::max(1, window_width);
    viewport.height = std::max(1, window_width * kH / kW);
  } else {
    viewport.width = std::max(1, window_height * kW / kH);
    viewport.height = std::max(1, window_height);
  }
  viewport.x = (window_width - viewport.width) / 2;
  viewport.y = (window_height - viewport.height) / 2;
  return viewport;
}

ScreenPoint WindowToScreen(int window_x, int window_y, const Viewport& viewport) {
  const auto map = [](int position, int origin, int size, int pixels) {
    const long offset = static_cast<long>(position - origin) * pixels;
    const long pixel = offset < 0 ? -1 : offset / std::max(size, 1);
    return static_cast<int>(std::clamp<long>(pixel, 0, pixels - 1));
  };
  return {map(window_x, viewport.x, viewport.width, Screen::kWidth),
          map(window_y, viewport.y, viewport.height, Screen::kHeight)};
}

}  // namespace pc::detail
