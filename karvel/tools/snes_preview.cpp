#include "snes_preview.h"

#include "snes_map_entry.h"

namespace snes_preview {

namespace {

constexpr int kMapSide = 32;

// Repeating the top three bits at the bottom spreads 0 to 31 over the full range: 0 stays 0, 16
// becomes 132, 31 becomes 255.
std::uint8_t widen(unsigned five) {
  return static_cast<std::uint8_t>(five << 3 | five >> 2);
}

}  // namespace

int tilePixel(std::span<const std::uint8_t> tile, int planes, int x, int y) {
  int index = 0;
  for (int plane = 0; plane < planes; ++plane) {
    // Planes are stored in pairs of 16 bytes, two bytes per row: plane 3 of row 5 is byte 16 + 10
    // + 1 = 27.
    const std::uint8_t bits = tile[16 * (plane / 2) + 2 * y + plane % 2];
    // The leftmost pixel is the highest bit.
    if ((bits & (0x80 >> x)) != 0) {
      index |= 1 << plane;
    }
  }
  return index;
}

std::optional<std::vector<std::uint8_t>> rebuildPicture(std::span<const std::uint8_t> map,
                                                        std::span<const std::uint8_t> tiles,
                                                        std::span<const std::uint8_t> palette,
                                                        std::string& error) {
  if (map.size() != 2 * kMapSide * kMapSide) {
    error = "screen map is not 2048 bytes";
    return std::nullopt;
  }
  int planes = 0;
  if (palette.size() == 32) {
    planes = 4;
  } else if (palette.size() == 512) {
    planes = 8;
  } else {
    error = "palette is neither 16 nor 256 colours";
    return std::nullopt;
  }
  const std::size_t tileBytes = 8 * static_cast<std::size_t>(planes);
  std::vector<std::uint8_t> rgb(3 * kSide * kSide);
  for (int cell = 0; cell < kMapSide * kMapSide; ++cell) {
    const unsigned entry = map[2 * cell] | map[2 * cell + 1] << 8;
    const std::size_t tileNumber = entry & snes::kTileNumberMask;
    const bool horizontalFlip = (entry & snes::kHorizontalFlip) != 0;
    const bool verticalFlip = (entry & snes::kVerticalFlip) != 0;
    // The tile's end must lie within the set: with 32-byte tiles, a 64-byte set allows tiles 0 and
    // 1 only.
    if ((tileNumber + 1) * tileBytes > tiles.size()) {
      error = "map cell " + std::to_string(cell) + " names tile " + std::to_string(tileNumber) +
              " beyond the tile set";
      return std::nullopt;
    }
    const std::span<const std::uint8_t> tile = tiles.subspan(tileNumber * tileBytes, tileBytes);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        // Mirroring changes which tile pixel is read, not where it is drawn.
        const int index =
            tilePixel(tile, planes, horizontalFlip ? 7 - x : x, verticalFlip ? 7 - y : y);
        // Low byte first. The index stays below 16 or 256, matching the palette size.
        const unsigned colour = palette[2 * index] | palette[2 * index + 1] << 8;
        // Cell 33 is in row 1, column 1, so it starts at pixel 8 * 256 + 8 = 2056.
        const std::size_t pixel = (static_cast<std::size_t>(8 * (cell / kMapSide) + y) * kSide +
                                   8 * (cell % kMapSide) + x);
        rgb[3 * pixel] = widen(colour & 0x1F);
        rgb[3 * pixel + 1] = widen(colour >> 5 & 0x1F);
        rgb[3 * pixel + 2] = widen(colour >> 10 & 0x1F);
      }
    }
  }
  return rgb;
}

}  // namespace snes_preview
