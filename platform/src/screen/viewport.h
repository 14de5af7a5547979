// Where the 320x200 screen sits in a window of any size, and which screen
// pixel a window position falls on.
#pragma once

namespace pc::detail {

struct Viewport {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Viewport&) const = default;
};

// The largest whole multiple of 320x200 that fits, centred with black bars;
// a window smaller than 320x200 gets the largest fit keeping the aspect.
Viewport FitViewport(int window_width, int window_height);

struct ScreenPoint {
  int x = 0, y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

// Clamped to 0..319 x 0..199, also over the bars.
ScreenPoint WindowToScreen(int window_x, int window_y, const Viewport& viewport);

}  // namespace pc::detail
