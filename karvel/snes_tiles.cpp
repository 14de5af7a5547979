// The picture cut into 1024 SNES tiles of 4 or 8 bitplanes, and their three
// mirrored forms.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "karvel.h"

namespace karvel {

namespace {

constexpr int kTileSide = 8;
constexpr int kPairBytes = 16;  // two interleaved planes of 8 rows

int planePairs() {
  return numColours == 16 ? 2 : 4;
}

constexpr std::array<std::uint8_t, 256> makeReversedBits() {
  std::array<std::uint8_t, 256> table{};
  for (int value = 0; value < 256; ++value) {
    int reversed = 0;
    for (int k = 0; k < 8; ++k) {
      if ((value & (1 << k)) != 0) {
        reversed |= 0x80 >> k;
      }
    }
    table[value] = static_cast<std::uint8_t>(reversed);
  }
  return table;
}

constexpr std::array<std::uint8_t, 256> kReversedBits = makeReversedBits();

}  // namespace

std::uint8_t getBitPlane(int tileColumn, int tileRow, int pixelRow, int plane) {
  const std::uint8_t* row =
      &displayImage[(kTileSide * tileRow + pixelRow) * kPictureSize + kTileSide * tileColumn];
  std::uint64_t pixels = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&pixels, row, sizeof pixels);
  } else {
    for (int i = 0; i < kTileSide; ++i) {
      pixels |= std::uint64_t{row[i]} << (8 * i);
    }
  }
  // The plane's bit of pixel i sits at bit 8i; the multiplication gathers
  // bit 8i into bit 56 + i without carries, and the table puts pixel i at
  // bit 7 - i.
  const std::uint64_t bits = (pixels >> plane) & 0x0101010101010101ull;
  return kReversedBits[(bits * 0x0102040810204080ull) >> 56];
}

void hFlipCharacter(std::uint8_t* tile) {
  for (int p = 0; p < planePairs(); ++p) {
    std::uint8_t* pair = tile + kPairBytes * p;
    for (int r = 0; r < 4; ++r) {
      std::swap(pair[2 * r], pair[14 - 2 * r]);
      std::swap(pair[2 * r + 1], pair[15 - 2 * r]);
    }
  }
}

void vFlipCharacter(std::uint8_t* tile) {
  for (std::uint32_t i = 0; i < bytesPerChar; ++i) {
    tile[i] = kReversedBits[tile[i]];
  }
}

void generateSNESData() {
  for (int i = 0; i < kMapCells; ++i) {
    mapData[i] = static_cast<std::int16_t>(i);
    optimisedFlipData[i] = {0, 0};
  }
  const int pairs = planePairs();
  std::uint8_t* out = tileData.get();
  for (int tileRow = 0; tileRow < kMapSide; ++tileRow) {
    for (int tileColumn = 0; tileColumn < kMapSide; ++tileColumn) {
      for (int p = 0; p < pairs; ++p) {
        for (int y = 0; y < kTileSide; ++y) {
          *out++ = getBitPlane(tileColumn, tileRow, y, 2 * p);
          *out++ = getBitPlane(tileColumn, tileRow, y, 2 * p + 1);
        }
      }
    }
  }
  std::copy_n(tileData.get(), kBufferSize, h_flippedData.get());
  std::copy_n(tileData.get(), kBufferSize, v_flippedData.get());
  std::copy_n(tileData.get(), kBufferSize, hv_flippedData.get());
  for (int n = 0; n < kMapCells; ++n) {
    const std::size_t offset = n * bytesPerChar;
    hFlipCharacter(&h_flippedData[offset]);
    vFlipCharacter(&v_flippedData[offset]);
    hFlipCharacter(&hv_flippedData[offset]);
    vFlipCharacter(&hv_flippedData[offset]);
  }
}

}  // namespace karvel
