// The palette a VGA card loads when it enters mode 13h.
#include <array>
#include <cstdint>

#include "pc/screen.h"

namespace pc {

namespace {

constexpr std::array<Rgb6, 16> kCgaColours = {{
    {0, 0, 0},
    {0, 0, 42},
    {0, 42, 0},
    {0, 42, 42},
    {42, 0, 0},
    {42, 0, 42},
    {42, 21, 0},
    {42, 42, 42},
    {21, 21, 21},
    {21, 21, 63},
    {21, 63, 21},
    {21, 63, 63},
    {63, 21, 21},
    {63, 21, 63},
    {63, 63, 21},
    {63, 63, 63},
}};

constexpr std::array<std::uint8_t, 16> kGreys = {0,  5,  8,  11, 14, 17, 20, 24,
                                                 28, 32, 36, 40, 45, 50, 56, 63};

// Five steps from the lowest to the highest component of one block of the hue
// wheel; three intensities, each in three saturations.
using Ramp = std::array<std::uint8_t, 5>;
constexpr std::array<Ramp, 9> kHueRamps = {{
    {0, 16, 31, 47, 63},
    {31, 39, 47, 55, 63},
    {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},
    {14, 17, 21, 24, 28},
    {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},
    {8, 10, 12, 14, 16},
    {11, 12, 13, 15, 16},
}};

constexpr int kHuesPerRamp = 24;

// Ramp steps of red, green and blue at position `hue` of the wheel, which runs
// blue, magenta, red, yellow, green, cyan and back to blue in four steps each.
constexpr std::array<int, 3> WheelSteps(int hue) {
  const int segment = hue / 4;
  const int step = hue % 4;
  switch (segment) {
    case 0:
      return {step, 0, 4};
    case 1:
      return {4, 0, 4 - step};
    case 2:
      return {4, step, 0};
    case 3:
      return {4 - step, 4, 0};
    case 4:
      return {0, 4, step};
    default:
      return {0, 4 - step, 4};
  }
}

constexpr Palette6 BuildDefaultPalette() {
  Palette6 palette{};
  for (int i = 0; i < 16; ++i) {
    palette[i] = kCgaColours[i];
    palette[16 + i] = {kGreys[i], kGreys[i], kGreys[i]};
  }
  int index = 32;
  for (const Ramp& ramp : kHueRamps) {
    for (int hue = 0; hue < kHuesPerRamp; ++hue) {
      const std::array<int, 3> steps = WheelSteps(hue);
      palette[index++] = {ramp[steps[0]], ramp[steps[1]], ramp[steps[2]]};
    }
  }
  return palette;  // entries 248..255 stay black
}

constexpr Palette6 kDefaultPalette = BuildDefaultPalette();

}  // namespace

const Palette6& DefaultVgaPalette() {
  return kDefaultPalette;
}

}  // namespace pc
