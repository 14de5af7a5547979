// The picture cut into 1024 SNES tiles of 4 or 8 bitplanes, and their three
// mirrored forms.
#include <emmintrin.h>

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

// A pair's row from its unit: plane 2p's byte is the low one, plane 2p + 1's
// the high one, and SSE2 machines store the low byte first.
void storeUnit(std::uint8_t* at, int unit) {
  const auto bytes = static_cast<std::uint16_t>(unit);
  std::memcpy(at, &bytes, sizeof bytes);
}

// Pixel rows for movemask, which takes bit 7 of byte i into bit i: the row as
// it is gives the left-to-right mirror; reversed it gives the plain form.
struct RowForms {
  __m128i mirrored;  // the eight pixels twice, first pixel in byte 0
  __m128i plain;     // the eight pixels twice, first pixel in byte 7
};

RowForms rowForms(const std::uint8_t* row) {
  const __m128i pixels = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row));
  const __m128i words = _mm_shufflelo_epi16(pixels, 0x1B);
  const __m128i reversed = _mm_or_si128(_mm_slli_epi16(words, 8), _mm_srli_epi16(words, 8));
  return {_mm_unpacklo_epi64(pixels, pixels), _mm_unpacklo_epi64(reversed, reversed)};
}

// Multipliers that lift plane 2p's bit to bit 7 in the low eight bytes and
// plane 2p + 1's in the high eight. They shift each 16-bit lane left by at
// most 7, so bit 7 of either byte comes from that byte itself.
__m128i pairLift(int p) {
  const auto low = static_cast<short>(1 << (7 - 2 * p));
  const auto high = static_cast<short>(1 << (6 - 2 * p));
  return _mm_set_epi16(high, high, high, high, low, low, low, low);
}

// The row's unit of pair p from one of its forms.
int pairUnit(__m128i form, __m128i lift) {
  return _mm_movemask_epi8(_mm_mullo_epi16(form, lift));
}

// Every tile of displayImage into tileData and its three mirrored forms into
// the other buffers, one after another in tile number order. Each pixel row
// is read once for all its planes; a row's units go to row y of the plain
// and left-to-right forms and to row 7 - y of the two top-to-bottom ones.
template <int Pairs>
void encodeTiles() {
  // Local pointers: the byte stores could otherwise change the buffers'
  // owners, which would then be read again after each one.
  const std::uint8_t* const pixels = displayImage.get();
  std::uint8_t* plain = tileData.get();
  std::uint8_t* upsideDown = h_flippedData.get();
  std::uint8_t* leftRight = v_flippedData.get();
  std::uint8_t* bothWays = hv_flippedData.get();
  for (int tileRow = 0; tileRow < kMapSide; ++tileRow) {
    for (int tileColumn = 0; tileColumn < kMapSide; ++tileColumn) {
      for (int y = 0; y < kTileSide; ++y) {
        const RowForms forms =
            rowForms(&pixels[(kTileSide * tileRow + y) * kPictureSize + kTileSide * tileColumn]);
        const int row = 2 * y, mirrorRow = 2 * (kTileSide - 1 - y);
#pragma GCC unroll 4
        for (int p = 0; p < Pairs; ++p) {
          const int plainUnit = pairUnit(forms.plain, pairLift(p));
          const int mirroredUnit = pairUnit(forms.mirrored, pairLift(p));
          storeUnit(plain + kPairBytes * p + row, plainUnit);
          storeUnit(upsideDown + kPairBytes * p + mirrorRow, plainUnit);
          storeUnit(leftRight + kPairBytes * p + row, mirroredUnit);
          storeUnit(bothWays + kPairBytes * p + mirrorRow, mirroredUnit);
        }
      }
      plain += kPairBytes * Pairs;
      upsideDown += kPairBytes * Pairs;
      leftRight += kPairBytes * Pairs;
      bothWays += kPairBytes * Pairs;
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
}

}  // namespace karvel
