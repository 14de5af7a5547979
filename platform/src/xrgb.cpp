/*
 * Turns the screen's palette indices into 0x00RRGGBB pixels through a table of 256 colours built
 * first, so that the palette is converted once a call and not once a pixel.
 */
#include "xrgb.h"

#include <array>

namespace pc::detail {

void ExpandToXrgb(const Screen& screen, std::uint32_t* out, int pitch) {
  std::array<std::uint32_t, 256> colours;
  for (int i = 0; i < 256; ++i) {
    const Rgb6& entry = screen.Palette()[i];
    colours[i] = (std::uint32_t{Expand6(entry.red)} << 16) |
                 (std::uint32_t{Expand6(entry.green)} << 8) | Expand6(entry.blue);
  }
  const std::uint8_t* pixel = screen.Memory().data();
  auto* row = reinterpret_cast<std::uint8_t*>(out);
  for (int y = 0; y < Screen::kHeight; ++y) {
    auto* target = reinterpret_cast<std::uint32_t*>(row);
    for (int x = 0; x < Screen::kWidth; ++x) {
      target[x] = colours[*pixel++];
    }
    // The pitch counts bytes, so the step is made on a byte pointer.
    row += pitch;
  }
}

}  // namespace pc::detail
