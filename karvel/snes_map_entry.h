// An SNES background map entry: a 16-bit word, its fields named as the
// hardware names them. Its horizontal flip mirrors the tile left to right
// (KARVEL's v), its vertical flip top to bottom (KARVEL's h).
#pragma once

namespace snes {

inline constexpr unsigned kTileNumberMask = 0x03FF;  // bits 0 to 9
inline constexpr unsigned kPaletteShift = 10;        // bits 10 to 12
inline constexpr unsigned kHorizontalFlip = 0x4000;  // bit 14
inline constexpr unsigned kVerticalFlip = 0x8000;    // bit 15

}  // namespace snes
