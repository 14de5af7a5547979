// A tile: 8x8 pixels of four shades.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace mozaiq {

using Shade = std::uint8_t;                        // 0 lightest .. 3 darkest
using Tile = std::array<std::array<Shade, 8>, 8>;  // [row y][column x]
using TileArray = std::array<Tile, 256>;

static_assert(sizeof(Tile) == 64 && sizeof(TileArray) == 256 * 64, "tiles are plain bytes");

// Byte for byte, which is faster than element by element.
inline bool SameTile(const Tile& a, const Tile& b) {
  return std::memcmp(a.data(), b.data(), sizeof(Tile)) == 0;
}
inline bool SameTiles(const TileArray& a, const TileArray& b) {
  return std::memcmp(a.data(), b.data(), sizeof(TileArray)) == 0;
}

}  // namespace mozaiq
