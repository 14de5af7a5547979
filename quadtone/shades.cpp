#include "shades.h"

#include <emmintrin.h>

#include <algorithm>
#include <cassert>
#include <cstring>

namespace quadtone {

namespace {

constexpr std::uint8_t kMaxLevel = kGreyLevels - 1;

// Finds the band of v and returns its place in a cycle of four, which PatternDither uses as the
// dither strength. Level 10 is in band 2 (8..12), class 2; level 20 is in band 4 (18..23), class
// 0. The test for levels above 63 also keeps the loop inside the table, whose last bound is 63.
int PatternClass(std::uint8_t v) {
  static constexpr std::array<std::uint8_t, 13> kUpper{2,  7,  12, 17, 23, 28, 33,
                                                       38, 44, 49, 54, 59, 63};
  if (v > kMaxLevel) {
    return 0;
  }
  int band = 0;
  while (v > kUpper[band]) {
    ++band;
  }
  return band % 4;
}

pc::Rgb6 Grey(std::uint8_t level) {
  return {level, level, level};
}

// Replaces each of `count` pixels by its entry in `table`, sixteen a pass.
void LookUpRow(std::uint8_t* row, int count, const std::array<std::uint8_t, 256>& table) {
  int x = 0;
  for (; x + 16 <= count; x += 16) {
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i) {
      row[x + i] = table[row[x + i]];
    }
  }
  for (; x < count; ++x) {
    row[x] = table[row[x]];
  }
}

// The highs of the first three ranges, each raised to the largest of those
// before it, sixteen times over. A level is shade k when it passes the highs
// of ranges 0 to k - 1 and not that of range k: the number of raised highs
// it passes.
struct ShadeTops {
  __m128i top0, top1, top2;
};

ShadeTops RaisedHighs(const ShadeRanges& ranges) {
  const std::uint8_t top0 = ranges[0].high;
  const std::uint8_t top1 = std::max(top0, ranges[1].high);
  const std::uint8_t top2 = std::max(top1, ranges[2].high);
  return {_mm_set1_epi8(static_cast<char>(top0)), _mm_set1_epi8(static_cast<char>(top1)),
          _mm_set1_epi8(static_cast<char>(top2))};
}

// `shades` less one where the level does not pass `top`.
__m128i LessWithin(__m128i shades, __m128i levels, __m128i top) {
  return _mm_add_epi8(shades, _mm_cmpeq_epi8(_mm_subs_epu8(levels, top), _mm_setzero_si128()));
}

// ShadeOf for sixteen levels at once.
__m128i ShadesOf(__m128i levels, ShadeTops tops) {
  const __m128i shades = LessWithin(_mm_set1_epi8(3), levels, tops.top0);
  return LessWithin(LessWithin(shades, levels, tops.top1), levels, tops.top2);
}

}  // namespace

// The mean of the components, rounded down: (63 + 40 + 20) / 3 = 41.
std::uint8_t GreyLevel(pc::Rgb6 colour) {
  return static_cast<std::uint8_t>((colour.red + colour.green + colour.blue) / 3);
}

void SetDisplayGreys(pc::Palette6& palette) {
  for (auto& entry : palette) {
    entry.red = 0;
  }
  for (int j = 0; j < kGreyLevels; ++j) {
    palette[j].red = static_cast<std::uint8_t>(j);
    palette[kRampBarColours + j].red = static_cast<std::uint8_t>(j);
  }
  for (int k = 0; k < 4; ++k) {
    palette[kRangeBarColours + k].red = kShadeGreys[k];
  }
}

void LoadGreyPalette(const pc::Palette6& palette, PcAdapter& pc) {
  pc::Palette6 greys;
  std::ranges::transform(palette, greys.begin(), [](pc::Rgb6 entry) { return Grey(entry.red); });
  pc.LoadDisplayPalette(greys);
}

void ConvertToGrey(RunRecord& record, PcAdapter& pc) {
  std::array<std::uint8_t, 256> grey;
  for (int i = 0; i < 256; ++i) {
    grey[i] = GreyLevel(record.Palette[i]);
    record.Palette[i].red = grey[i];
  }
  // Only the region at the corner needs looking up: the rest of the canvas
  // holds colour 0 since the region was moved there.
  const Selection& s = record.Selection;
  const int width = s.right - s.left + 1, height = s.bottom - s.top + 1;
  std::uint8_t* const pixels = pc.Canvas().data();
  for (int y = 0; y < kCanvasHeight; ++y) {
    std::uint8_t* row = pixels + y * kCanvasWidth;
    const int looked_up = y < height ? width : 0;
    LookUpRow(row, looked_up, grey);
    // Outside the region the pixels are colour 0, whose grey need not be 0, so they get that
    // colour's level.
    std::memset(row + looked_up, grey[0], kCanvasWidth - looked_up);
  }
  // Overwrites the picture's own reds, so it has to wait until the lookup table is complete.
  SetDisplayGreys(record.Palette);
  LoadGreyPalette(record.Palette, pc);
}

// Mixes two shades near a boundary: with the default ranges a flat area of level 15 becomes 14 and
// 16, which are shades 0 and 1 on alternating pixels. Levels stay within 0 to 63.
void CheckerboardDither(Canvas canvas) {
  for (int y = 0; y < kCanvasHeight; ++y) {
    for (int x = 0; x < kCanvasWidth; ++x) {
      std::uint8_t& v = canvas[y * kCanvasWidth + x];
      if ((x + y) % 2 == 0) {
        if (v > 0) {
          --v;
        }
      } else if (v < kMaxLevel) {
        ++v;
      }
    }
  }
}

void PatternDither(Canvas canvas) {
  for (int y = 0; y < kCanvasHeight; ++y) {
    for (int x = 0; x < kCanvasWidth; ++x) {
      std::uint8_t& v = canvas[y * kCanvasWidth + x];
      // q equals 2 on one pixel in four: x = 1, 5, 9 in row 0 and x = 3, 7, 11 in row 1. Class 1
      // raises those pixels and lowers the rest, class 3 does the reverse, and class 2 splits them
      // evenly by h.
      const int q = (x + 1 + 2 * y) % 4;
      const int h = (x + 1 + y) % 2;
      int changed = v;
      switch (PatternClass(v)) {
        case 1:
          changed = q == 2 ? v + 1 : v - 1;
          break;
        case 2:
          changed = h == 0 ? v - 1 : v + 1;
          break;
        case 3:
          changed = q == 2 ? v - 1 : v + 1;
          break;
        default:
          break;
      }
      if (changed > 0 && changed < kMaxLevel) {
        v = static_cast<std::uint8_t>(changed);
      }
    }
  }
}

void ApplyDitherKey(std::string_view key, Canvas canvas) {
  if (key == "D") {
    CheckerboardDither(canvas);
  } else if (key == "X") {
    PatternDither(canvas);
  }
}

// Testing the upper ends is enough because the ranges follow on from each other. Anything above
// the third one is shade 3, levels over 63 included.
int ShadeOf(const ShadeRanges& ranges, std::uint8_t level) {
  for (int k = 0; k < 3; ++k) {
    if (level <= ranges[k].high) {
      return k;
    }
  }
  return 3;
}

bool ApplyTuningKey(std::string_view key, ShadeRanges& ranges) {
  if (key.size() != 1 || key[0] < '1' || key[0] > '6') {
    return false;
  }
  const int digit = key[0] - '1';
  const int boundary = digit / 2;  // between shades boundary and boundary + 1
  ShadeRange& below = ranges[boundary];
  ShadeRange& above = ranges[boundary + 1];
  if (digit % 2 == 0) {
    if (below.high <= below.low) {
      return false;
    }
    --below.high;
    --above.low;
  } else {
    if (above.low >= above.high) {
      return false;
    }
    ++below.high;
    ++above.low;
  }
  return true;
}

void QuantiseGrid(const ShadeRanges& ranges, int columns, int rows, Canvas canvas) {
  assert(8 * columns <= kCanvasWidth && 8 * rows <= kCanvasHeight);
  const ShadeTops tops = RaisedHighs(ranges);
  for (int y = 0; y < 8 * rows; ++y) {
    std::uint8_t* row = canvas.data() + y * kCanvasWidth;
    int x = 0;
    for (; x + 16 <= 8 * columns; x += 16) {
      auto* at = reinterpret_cast<__m128i*>(row + x);
      _mm_storeu_si128(at, ShadesOf(_mm_loadu_si128(at), tops));
    }
    if (x < 8 * columns) {  // the last 8 of an odd number of tile columns
      auto* at = reinterpret_cast<__m128i*>(row + x);
      _mm_storel_epi64(at, ShadesOf(_mm_loadl_epi64(at), tops));
    }
  }
}

void Quantise(const RunRecord& record, PcAdapter& pc) {
  QuantiseGrid(record.ShadeRanges, record.MapColumns, record.MapRows, pc.Canvas());
  // Entries past 3 stay black, which hides the ramp and range bars that are still on the canvas.
  pc::Palette6 greys{};
  for (int i = 1; i <= 3; ++i) {
    greys[i] = Grey(kShadeGreys[i]);
  }
  pc.LoadDisplayPalette(greys);
}

}  // namespace quadtone
