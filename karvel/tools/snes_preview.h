// What an SNES shows from a KARVEL screen map, tile set and palette: the
// 256x256 picture rebuilt from the three files, read as the hardware reads
// them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace snes_preview {

inline constexpr int kSide = 256;

// 256x256 pixels, 3 bytes each (red, green, blue, 5-bit values widened to 8
// bits), row by row. The bitplanes per pixel follow from the palette size:
// 16 colours give 4, 256 colours give 8. Nothing, with `error` set, when the
// files do not fit together.
std::optional<std::vector<std::uint8_t>> rebuildPicture(std::span<const std::uint8_t> map,
                                                        std::span<const std::uint8_t> tiles,
                                                        std::span<const std::uint8_t> palette,
                                                        std::string& error);

// The colour index of pixel (x, y) of a tile in SNES planar format.
int tilePixel(std::span<const std::uint8_t> tile, int planes, int x, int y);

}  // namespace snes_preview
