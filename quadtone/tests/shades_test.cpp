/*
 * Checks the arithmetic from colours to four shades: averaging to grey, the two dithers, the
 * tuning of the ranges and the final quantising. Dithering moves a level by one at most, so it
 * shows in the result only near a border between ranges, and it has to run before QuantiseGrid
 * replaces levels with shades. The tuning tests hold the ranges to one invariant, spelled out in
 * Valid, which keeps a single shade for each level.
 */
#include "shades.h"

#include <gtest/gtest.h>

#include "fake_pc.h"
#include "pc/keys.h"

namespace quadtone {
namespace {

using testing::FakePc;

using CanvasArray = std::array<std::uint8_t, kCanvasSize>;

// The mean of the three components, rounded down: (1 + 1 + 0) / 3 gives 0 and 61 / 3 gives 20.
TEST(ShadesTest, GreyLevelOfColours) {
  EXPECT_EQ(GreyLevel({63, 63, 63}), 63);
  EXPECT_EQ(GreyLevel({63, 0, 0}), 21);
  EXPECT_EQ(GreyLevel({1, 1, 0}), 0);
  EXPECT_EQ(GreyLevel({10, 20, 31}), 20);
}

TEST(ShadesTest, GreyConversionChangesCanvasAndPalette) {
  RunRecord record;
  for (int i = 0; i < 256; ++i) {
    // With only red set, the grey is a third of it, so colour numbers and grey levels cannot be
    // mixed up unnoticed.
    record.Palette[i] = {static_cast<std::uint8_t>(i % 64), 0, 0};
  }
  record.Palette[5] = {63, 63, 63};
  FakePc pc;
  pc.canvas.fill(5);
  pc.canvas[1] = 0;
  pc.canvas[2] = 200;  // (8, 0, 0): grey 2
  ConvertToGrey(record, pc);
  EXPECT_EQ(pc.canvas[0], 63);
  EXPECT_EQ(pc.canvas[1], 0);
  EXPECT_EQ(pc.canvas[2], 2);
  // The ramp is stored twice. The preview recolours entries 0 to 63, while the ramp bar draws with
  // 64 to 127 and so keeps its greys.
  for (int j = 0; j < 64; ++j) {
    EXPECT_EQ(record.Palette[j].red, j);
    EXPECT_EQ(record.Palette[64 + j].red, j);
    EXPECT_EQ(pc.display_palette[64 + j],
              (pc::Rgb6{std::uint8_t(j), std::uint8_t(j), std::uint8_t(j)}));
  }
  // The greys of the four shades, in entries 128 to 131, used by the range bars.
  const std::uint8_t bars[] = {0, 25, 40, 55};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(pc.display_palette[128 + k], (pc::Rgb6{bars[k], bars[k], bars[k]}));
  }
  for (int i = 132; i < 256; ++i) {
    EXPECT_EQ(pc.display_palette[i], pc::Rgb6{}) << i;
  }
}

TEST(ShadesTest, DefaultRangesQuantiseAtTheirEdges) {
  // The pixels sit at both ends of the scale and on two of the borders: 15 and 16, 47 and 48.
  CanvasArray canvas{};
  canvas[0] = 15;
  canvas[1] = 16;
  canvas[2] = 47;
  canvas[3] = 48;
  canvas[4] = 0;
  canvas[5] = 63;
  // One column right of the tile; the pixel at 8 * 320 is one row below it.
  canvas[8] = 40;  // outside a one-tile grid: keeps its level
  canvas[8 * 320] = 40;
  QuantiseGrid(kDefaultShadeRanges, 1, 1, canvas);
  const std::uint8_t expected[] = {0, 1, 2, 3, 0, 3};
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(canvas[x], expected[x]);
  }
  EXPECT_EQ(canvas[8], 40);
  EXPECT_EQ(canvas[8 * 320], 40);
}

TEST(ShadesTest, QuantiseShowsTheFinalGreys) {
  RunRecord record;
  record.MapColumns = 2;
  record.MapRows = 1;
  FakePc pc;
  // A colour in each entry shows that those past the four shades are reset to black as well.
  pc.display_palette.fill({9, 9, 9});
  Quantise(record, pc);
  EXPECT_EQ(pc.display_palette[0], pc::Rgb6{});
  EXPECT_EQ(pc.display_palette[1], (pc::Rgb6{25, 25, 25}));
  EXPECT_EQ(pc.display_palette[2], (pc::Rgb6{40, 40, 40}));
  EXPECT_EQ(pc.display_palette[3], (pc::Rgb6{55, 55, 55}));
  EXPECT_EQ(pc.display_palette[4], pc::Rgb6{});
}

TEST(ShadesTest, CheckerboardDitherOnFlatFields) {
  // Pixels with even x + y go down by one and the others up, held within 0 to 63. The first entry
  // names the tuple type that the bare lists after it take on.
  for (const auto& [level, even, odd] : {std::tuple{16, 15, 17}, {0, 0, 1}, {63, 62, 63}}) {
    CanvasArray canvas;
    canvas.fill(static_cast<std::uint8_t>(level));
    CheckerboardDither(canvas);
    for (int y = 0; y < kCanvasHeight; ++y) {
      for (int x = 0; x < kCanvasWidth; ++x) {
        ASSERT_EQ(canvas[y * 320 + x], (x + y) % 2 == 0 ? even : odd) << level;
      }
    }
  }
  CanvasArray canvas;
  canvas.fill(16);
  CheckerboardDither(canvas);
  // Level 16 lies on the edge of shade 1, so 15 and 17 fall into different shades and a flat field
  // becomes a checkerboard.
  QuantiseGrid(kDefaultShadeRanges, 1, 1, canvas);
  EXPECT_EQ(canvas[0], 0);
  EXPECT_EQ(canvas[1], 1);
  EXPECT_EQ(canvas[321], 0);
}

TEST(ShadesTest, PatternDitherLeavesClassZeroAlone) {
  // Levels 2 and 60 lie just outside 3 and 59, which the next test sees change, so these two pin
  // down the outer limits.
  for (int level : {0, 1, 2, 18, 23, 39, 44, 60, 63}) {
    CanvasArray canvas;
    canvas.fill(static_cast<std::uint8_t>(level));
    PatternDither(canvas);
    ASSERT_TRUE(std::all_of(canvas.begin(), canvas.end(), [&](auto v) { return v == level; }))
        << level;
  }
}

TEST(ShadesTest, PatternDitherClasses) {
  // q = (x + 1 + 2y) mod 4 and h = (x + 1 + y) mod 2 at each pixel.
  auto dithered = [](int level, int x, int y) {
    // A fresh canvas for each call, so that no result builds on an earlier dither.
    CanvasArray canvas;
    canvas.fill(static_cast<std::uint8_t>(level));
    PatternDither(canvas);
    return canvas[y * 320 + x];
  };
  // Class 1 raises one pixel in four, where q is 2, and lowers the rest. Class 2 splits evenly by
  // h. Class 3 is the reverse of class 1 and lowers only the pixels with q = 2. At (1, 0), q = (1
  // + 1 + 0) mod 4 = 2, so 5 becomes 6.
  EXPECT_EQ(dithered(5, 1, 0), 6);  // class 1, q = 2
  EXPECT_EQ(dithered(5, 0, 0), 4);
  EXPECT_EQ(dithered(5, 2, 0), 4);
  EXPECT_EQ(dithered(5, 0, 1), 4);    // q = 3
  EXPECT_EQ(dithered(5, 3, 1), 6);    // q = 6 mod 4 = 2
  EXPECT_EQ(dithered(10, 1, 0), 9);   // class 2, h = 0
  EXPECT_EQ(dithered(10, 0, 0), 11);  // h = 1
  EXPECT_EQ(dithered(10, 0, 1), 9);
  EXPECT_EQ(dithered(57, 1, 0), 56);  // class 3, q = 2
  EXPECT_EQ(dithered(57, 0, 0), 58);
  EXPECT_EQ(dithered(3, 0, 0), 2);    // class 1 at its lowest level
  EXPECT_EQ(dithered(59, 0, 0), 60);  // class 3 at its highest level
}

TEST(ShadesTest, DitherKeys) {
  CanvasArray canvas;
  canvas.fill(16);
  ApplyDitherKey("N", canvas);
  // F10 arrives as two characters, the second of them 'D'. The key must be compared as a whole, or
  // F10 would start the checkerboard dither.
  ApplyDitherKey(pc::keys::FunctionKey(10), canvas);  // NUL and 'D'
  EXPECT_EQ(canvas[0], 16);
  ApplyDitherKey("D", canvas);
  EXPECT_EQ(canvas[0], 15);
  // Filled again because "D" left 15 and 17 behind. Level 5 changes under the pattern dither in a
  // known way: up to 6 at x = 1.
  canvas.fill(5);
  ApplyDitherKey("X", canvas);
  EXPECT_EQ(canvas[1], 6);
}

// Starts from the default ranges and ignores refused presses, so a count past the limit is
// allowed.
ShadeRanges Press(std::string_view key, int times) {
  ShadeRanges ranges = kDefaultShadeRanges;
  for (int i = 0; i < times; ++i) {
    ApplyTuningKey(key, ranges);
  }
  return ranges;
}

// The ranges must cover 0 to 63 without gap or overlap, and none may be empty. The test for k == 3
// comes first so that r[4] is not read.
bool Valid(const ShadeRanges& r) {
  bool ok = r[0].low == 0 && r[3].high == 63;
  for (int k = 0; k < 4; ++k) {
    ok = ok && r[k].low <= r[k].high && (k == 3 || r[k].high + 1 == r[k + 1].low);
  }
  return ok;
}

TEST(ShadesTest, TuningKeysStopAtOneLevelPerShade) {
  struct Case {
    const char* key;
    int shade;
    std::uint8_t level;
  };
  // Each default range has 16 levels, so 15 presses leave one. "1", "3" and "5" lower the top of a
  // range; "2", "4" and "6" raise the bottom. Key "2" takes shade 1 from 16-31 to 31-31.
  for (const Case& c :
       {Case{"1", 0, 0}, {"2", 1, 31}, {"3", 1, 16}, {"4", 2, 47}, {"5", 2, 32}, {"6", 3, 63}}) {
    const ShadeRanges fifteen = Press(c.key, 15);
    EXPECT_EQ(fifteen[c.shade], (ShadeRange{c.level, c.level})) << c.key;
    // The neighbouring range has to take over the levels given up, or a gap would open.
    EXPECT_TRUE(Valid(fifteen));
    ShadeRanges ranges = fifteen;
    EXPECT_FALSE(ApplyTuningKey(c.key, ranges)) << "sixteenth " << c.key;
    EXPECT_EQ(ranges, fifteen);
  }
  ShadeRanges ranges = kDefaultShadeRanges;
  // "12" starts with a valid key, yet only a single character counts.
  for (const std::string& other : std::vector<std::string>{"7", "a", pc::keys::kEnter, "12"}) {
    EXPECT_FALSE(ApplyTuningKey(other, ranges));
  }
  EXPECT_EQ(ranges, kDefaultShadeRanges);
}

TEST(ShadesTest, TuningKeepsTheInvariantsUnderAnyKeys) {
  ShadeRanges ranges = kDefaultShadeRanges;
  // A fixed seed repeats the same key sequence in each run, so a failure can be reproduced from
  // the printed step. Unsigned overflow simply wraps.
  unsigned seed = 7;
  for (int i = 0; i < 5000; ++i) {
    seed = seed * 1103515245 + 12345;
    // Uses bits from 16 up, since the low bits of such a generator repeat after a few steps.
    const char key = static_cast<char>('1' + (seed >> 16) % 6);
    // The length is given because a lone char has no terminating zero.
    ApplyTuningKey(std::string_view(&key, 1), ranges);
    ASSERT_TRUE(Valid(ranges)) << i;
  }
}

}  // namespace
}  // namespace quadtone
