// The picture cut into 1024 SNES tiles of 4 or 8 bitplanes, and their three
// mirrored forms.
#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

#include "karvel.h"

namespace karvel {

namespace {

constexpr int kTileSide = 8;
constexpr int kPairBytes = 16;  // two interleaved planes of 8 rows

int planePairs() {
  return numColours == 16 ? 2 : 4;
}

// Each byte of `bytes` with its bits in reverse order.
std::uint64_t reverseBitsOfBytes(std::uint64_t bytes) {
  bytes = ((bytes >> 1) & 0x5555555555555555ull) | ((bytes & 0x5555555555555555ull) << 1);
  bytes = ((bytes >> 2) & 0x3333333333333333ull) | ((bytes & 0x3333333333333333ull) << 2);
  return ((bytes >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((bytes & 0x0F0F0F0F0F0F0F0Full) << 4);
}

// The eight pixels from `row` on, the first in the lowest byte.
std::uint64_t rowPixels(const std::uint8_t* row) {
  std::uint64_t pixels = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&pixels, row, sizeof pixels);
  } else {
    for (int i = 0; i < kTileSide; ++i) {
      pixels |= std::uint64_t{row[i]} << (8 * i);
    }
  }
  return pixels;
}

// The plane's bits of eight pixels, the first pixel in bit 7. The plane's bit
// of pixel i sits at bit 8i; the multiplication moves it to bit 63 - i, and no
// two of its partial products meet, so nothing carries.
std::uint8_t planeByte(std::uint64_t pixels, int plane) {
  const std::uint64_t bits = (pixels >> plane) & 0x0101010101010101ull;
  return static_cast<std::uint8_t>((bits * 0x8040201008040201ull) >> 56);
}

// Every tile of displayImage into tileData, one after another in tile number
// order, each pixel row read once for all its planes.
template <int Pairs>
void encodeTiles() {
  std::uint8_t* tile = tileData.get();
  for (int tileRow = 0; tileRow < kMapSide; ++tileRow) {
    for (int tileColumn = 0; tileColumn < kMapSide; ++tileColumn) {
      for (int y = 0; y < kTileSide; ++y) {
        const std::uint64_t pixels = rowPixels(
            &displayImage[(kTileSide * tileRow + y) * kPictureSize + kTileSide * tileColumn]);
        for (int p = 0; p < Pairs; ++p) {
          tile[kPairBytes * p + 2 * y] = planeByte(pixels, 2 * p);
          tile[kPairBytes * p + 2 * y + 1] = planeByte(pixels, 2 * p + 1);
        }
      }
      tile += kPairBytes * Pairs;
    }
  }
}

}  // namespace

std::uint8_t getBitPlane(int tileColumn, int tileRow, int pixelRow, int plane) {
  return planeByte(
      rowPixels(
          &displayImage[(kTileSide * tileRow + pixelRow) * kPictureSize + kTileSide * tileColumn]),
      plane);
}

void hFlipCharacter(std::uint8_t* tile) {
  const int pairs = planePairs();
  for (int p = 0; p < pairs; ++p) {
    std::uint8_t* pair = tile + kPairBytes * p;
    for (int r = 0; r < 4; ++r) {
      std::swap(pair[2 * r], pair[14 - 2 * r]);
      std::swap(pair[2 * r + 1], pair[15 - 2 * r]);
    }
  }
}

void vFlipCharacter(std::uint8_t* tile) {
  const std::uint32_t size = bytesPerChar;
  assert(size == 32 || size == 64);
  for (std::uint32_t i = 0; i < size; i += sizeof(std::uint64_t)) {
    std::uint64_t bytes;
    std::memcpy(&bytes, tile + i, sizeof bytes);
    bytes = reverseBitsOfBytes(bytes);
    std::memcpy(tile + i, &bytes, sizeof bytes);
  }
}

void generateSNESData() {
  for (int i = 0; i < kMapCells; ++i) {
    mapData[i] = static_cast<std::int16_t>(i);
    optimisedFlipData[i] = {0, 0};
  }
  if (planePairs() == 2) {
    encodeTiles<2>();
  } else {
    encodeTiles<4>();
  }
  // The mirrored forms, tile by tile over the bytes the tiles use. Both
  // mirrors commute, so the form mirrored both ways is the left-to-right one
  // mirrored top-to-bottom.
  for (int n = 0; n < kMapCells; ++n) {
    const std::size_t offset = n * bytesPerChar;
    std::copy_n(&tileData[offset], bytesPerChar, &h_flippedData[offset]);
    hFlipCharacter(&h_flippedData[offset]);
    std::copy_n(&tileData[offset], bytesPerChar, &v_flippedData[offset]);
    vFlipCharacter(&v_flippedData[offset]);
    std::copy_n(&v_flippedData[offset], bytesPerChar, &hv_flippedData[offset]);
    hFlipCharacter(&hv_flippedData[offset]);
  }
}

}  // namespace karvel
