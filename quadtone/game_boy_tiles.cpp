#include "game_boy_tiles.h"

#include <emmintrin.h>

#include <algorithm>
#include <cassert>
#include <cstring>

namespace quadtone {

namespace {

// Finds stored tiles by their bytes. The stored tiles are all distinct, so
// the one equal entry is also the first equal one.
class TileIndex {
 public:
  // The entry equal to `tile`, or -1 after reserving its slot for `entry`.
  int FindOrAdd(const Tile& tile, int entry, const std::array<Tile, kMaxStoredTiles>& set) {
    std::uint64_t words[2];
    std::memcpy(words, tile.data(), sizeof words);
    std::size_t slot = Hash(words[0], words[1]);
    while (slots_[slot] >= 0) {
      if (set[slots_[slot]] == tile) {
        return slots_[slot];
      }
      slot = (slot + 1) % kSlots;
    }
    slots_[slot] = static_cast<std::int16_t>(entry);
    return -1;
  }

 private:
  static constexpr std::size_t kSlots = 1024;
  static_assert(kSlots > 2 * kMaxStoredTiles, "a load of under one half");

  static std::size_t Hash(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t mixed = (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full);
    return static_cast<std::size_t>((mixed ^ (mixed >> 29)) % kSlots);
  }

  std::array<std::int16_t, kSlots> slots_ = MakeEmpty();

  static std::array<std::int16_t, kSlots> MakeEmpty() {
    std::array<std::int16_t, kSlots> slots;
    slots.fill(-1);
    return slots;
  }
};

void OptimiseTiles(RunRecord& record) {
  std::array<Tile, kMaxStoredTiles> set{};
  TileIndex index;
  index.FindOrAdd(set[0], 0, set);
  int last = 0;
  int tx = 0, ty = 0;
  for (int t = 0; t < record.TileCount; ++t) {
    const Tile& tile = record.TileData[t];
    const int match = index.FindOrAdd(tile, last + 1, set);
    if (match >= 0) {
      record.TileMap[tx][ty] = static_cast<std::uint8_t>(match);
    } else {
      ++last;
      assert(last < kMaxStoredTiles);
      set[last] = tile;
      record.TileMap[tx][ty] = static_cast<std::uint8_t>(last);
    }
    if (++tx == record.MapColumns) {
      tx = 0;
      ++ty;
    }
  }
  std::copy(set.begin(), set.begin() + last + 1, record.TileData.begin());
  record.TileCount = static_cast<std::uint16_t>(last + 1);
}

}  // namespace

void SetGridSize(RunRecord& record) {
  const Selection& s = record.Selection;
  record.MapColumns = static_cast<std::uint16_t>(s.right / 8 - s.left / 8 + 1);
  record.MapRows = static_cast<std::uint16_t>(s.bottom / 8 - s.top / 8 + 1);
}

Tile EncodeTile(ConstCanvas canvas, int x0, int y0) {
  assert(x0 >= 0 && y0 >= 0 && x0 + 8 <= kCanvasWidth && y0 + 8 <= kCanvasHeight);
  const std::uint8_t* const top_left = canvas.data() + y0 * kCanvasWidth + x0;
  Tile tile;
  for (int y = 0; y < 8; y += 2) {
    // Rows y and y + 1, each reversed, so that movemask, which takes bit 7 of
    // byte i to bit i, puts the leftmost pixel in bit 7.
    const __m128i rows = _mm_unpacklo_epi64(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(top_left + y * kCanvasWidth)),
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(top_left + (y + 1) * kCanvasWidth)));
    const __m128i words = _mm_shufflehi_epi16(_mm_shufflelo_epi16(rows, 0x1B), 0x1B);
    const __m128i reversed = _mm_or_si128(_mm_slli_epi16(words, 8), _mm_srli_epi16(words, 8));
    // Shades 0 and 2 have bit 0 clear and set the low plane; shades 0 and 1
    // have bit 1 clear and set the high plane. Shifting the 16-bit lanes by 7
    // and by 6 brings those bits of each byte to its bit 7.
    const __m128i clear = _mm_xor_si128(reversed, _mm_set1_epi8(-1));
    const __m128i low = _mm_slli_epi16(clear, 7), high = _mm_slli_epi16(clear, 6);
    const auto first = static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_unpacklo_epi64(low, high)));
    const auto second =
        static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_unpackhi_epi64(low, high)));
    // x86 stores the low byte, the low plane, first.
    std::memcpy(tile.data() + 2 * y, &first, sizeof first);
    std::memcpy(tile.data() + 2 * y + 2, &second, sizeof second);
  }
  return tile;
}

void BuildTiles(RunRecord& record, ConstCanvas canvas) {
  const int columns = record.MapColumns, rows = record.MapRows;
  assert(columns * rows <= kMaxGridTiles && columns <= kMaxMapColumns && rows <= kMaxMapRows);
  for (int ty = 0; ty < rows; ++ty) {
    for (int tx = 0; tx < columns; ++tx) {
      const int number = ty * columns + tx;
      record.TileData[number] = EncodeTile(canvas, 8 * tx, 8 * ty);
      record.TileMap[tx][ty] = static_cast<std::uint8_t>(number);
    }
  }
  record.TileCount = static_cast<std::uint16_t>(columns * rows);
  if (record.ConversionMode == ConversionMode::Optimise) {
    OptimiseTiles(record);
  }
}

}  // namespace quadtone
