// optimiseMap: which tile draws each cell, with which flags, how the tiles
// are renumbered, and the two counts.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "karvel.h"
#include "test_support.h"

namespace karvel_test {
namespace {

using Pattern = std::array<std::uint8_t, 64>;

// Pattern p drawn into tile n, mirrored top-to-bottom and/or left-to-right.
void drawTile(int n, const Pattern& p, bool topToBottom, bool leftToRight) {
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Reading the pattern from its opposite edge mirrors the drawn tile; both flags together
      // turn it by 180 degrees.
      const int sy = topToBottom ? 7 - y : y;
      const int sx = leftToRight ? 7 - x : x;
      // Tiles lie 32 to a row of the 256-pixel-wide image: tile 700 is in tile row 21, column 28,
      // so its top-left pixel is at y 168, x 224.
      karvel::displayImage[(8 * (n / 32) + y) * 256 + 8 * (n % 32) + x] = p[sy * 8 + sx];
    }
  }
}

// Pixels are 1 to 15, so a pattern also fits a 16-colour picture. A seed gives the same pattern on
// each run.
Pattern patternOf(unsigned seed, bool symmetricLeftRight = false) {
  std::mt19937 random(seed);
  Pattern p;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The right half copies pixels already set in the same row: x = 4 takes x = 3, and x = 7
      // takes x = 0.
      p[y * 8 + x] =
          std::uint8_t(symmetricLeftRight && x >= 4 ? p[y * 8 + 7 - x] : random() % 15 + 1);
    }
  }
  return p;
}

// Needs startPicture and a drawn displayImage first. The tile data is generated before the search
// because optimiseMap compares the tile buffers, not the image.
std::string optimise() {
  std::ostringstream transcript;
  karvel::consoleOut = &transcript;
  karvel::generateSNESData();
  karvel::optimiseMap();
  // The stream dies with this function, so consoleOut must not keep pointing at it.
  karvel::consoleOut = &std::cout;
  return transcript.str();
}

TEST(TileDedup, FlipPreferenceOrder) {
  const Pattern plain = patternOf(1);
  const Pattern symmetric = patternOf(2, true);
  struct Case {
    const char* name;
    Pattern pattern;
    bool topToBottom, leftToRight;
    bool flips;
    int master;  // -1: stays a master
    // hFlip marks a top-to-bottom mirror and vFlip a left-to-right one.
    std::uint8_t hFlip, vFlip;
  };
  const std::vector<Case> cases = {
      {"same tile", plain, false, false, true, 0, 0, 0},
      {"top-to-bottom", plain, true, false, true, 0, 1, 0},
      {"left-to-right", plain, false, true, true, 0, 0, 1},
      {"turned 180 degrees", plain, true, true, true, 0, 1, 1},
      {"symmetric, same", symmetric, false, false, true, 0, 0, 0},
      {"symmetric, top-to-bottom wins", symmetric, true, false, true, 0, 1, 0},
      {"symmetric, both ways is top-to-bottom", symmetric, true, true, true, 0, 1, 0},
      {"-f: same tile still merged", plain, false, false, false, 0, 0, 0},
      {"-f: left-to-right stays", plain, false, true, false, -1, 0, 0},
      {"-f: 180 degrees stays", plain, true, true, false, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // optimiseMap writes map and flags only for cells it merges, so without a fresh start a merge
    // from the previous case would remain.
    startPicture(16, c.flips);
    for (int n = 0; n < 1024; ++n) {
      // Seeds 100 to 1123 avoid the seeds 1 and 2 of the tested patterns, so the other cells are
      // expected to stay masters.
      drawTile(n, patternOf(100 + n), false, false);
    }
    drawTile(3, c.pattern, false, false);
    drawTile(700, c.pattern, c.topToBottom, c.leftToRight);
    optimise();
    EXPECT_EQ(karvel::mapData[3], 3);
    EXPECT_EQ(karvel::mapData[700], c.master < 0 ? 700 : 3);
    EXPECT_EQ(karvel::optimisedFlipData[700][karvel::kHFlip], c.hFlip);
    EXPECT_EQ(karvel::optimisedFlipData[700][karvel::kVFlip], c.vFlip);
    EXPECT_EQ(karvel::optimisedMapData[700], c.master < 0 ? 700 : 3);
    // A merge at cell 700 removes one number from the sequence, so the last cell moves from 1023
    // to 1022.
    EXPECT_EQ(karvel::optimisedMapData[1023], c.master < 0 ? 1023 : 1022);
  }
}

TEST(TileDedup, OneColourPicture) {
  startPicture(256, true);
  std::fill_n(karvel::displayImage.get(), 65536, std::uint8_t{9});
  // A flat tile equals its own mirrored forms too, yet the flags stay 0 because the direct
  // comparison comes first.
  EXPECT_EQ(optimise(), "\n1023 tiles have been optimised\n1 tiles in picture\n");
  for (int i = 0; i < 1024; ++i) {
    ASSERT_EQ(karvel::mapData[i], 0);
    ASSERT_EQ(karvel::optimisedMapData[i], 0);
    ASSERT_EQ(karvel::optimisedFlipData[i], (std::array<std::uint8_t, 2>{0, 0}));
  }
}

// The search as described: every master against every later unmerged cell.
struct Result {
  std::array<std::int16_t, 1024> map;
  std::array<std::array<std::uint8_t, 2>, 1024> flags;
  std::array<std::uint16_t, 1024> numbers;
  std::string transcript;
  // Compares all four members, so one EXPECT_EQ covers map, flags, numbers and printed counts.
  bool operator==(const Result&) const = default;
};

Result quadraticSearch() {
  Result r{};
  r.flags.fill({0, 0});
  int merged = 0;
  for (int i = 0; i < 1024; ++i) {
    r.map[i] = std::int16_t(i);
  }
  for (int i = 0; i < 1023; ++i) {
    for (int t = i + 1; r.map[i] == i && t < 1024; ++t) {
      if (r.map[t] != t) {
        continue;
      }
      if (const karvel::MatchKind match = karvel::sameCharacters(i, t);
          match != karvel::MatchKind::None) {
        r.map[t] = std::int16_t(i);
        r.flags[t] = karvel::flipFlags(match);
        ++merged;
      }
    }
  }
  std::uint16_t count = 0;
  for (int k = 0; k < 1024; ++k) {
    bool used = false;
    for (int j = 0; j < 1024; ++j) {
      if (r.map[j] == k) {
        r.numbers[j] = count;
        used = true;
      }
    }
    count = std::uint16_t(count + used);
  }
  r.transcript = "\n" + std::to_string(merged) + " tiles have been optimised\n" +
                 std::to_string(count) + " tiles in picture\n";
  return r;
}

TEST(TileDedup, SameResultsAsTheQuadraticSearch) {
  for (int colours : {16, 256}) {
    for (bool flips : {true, false}) {
      for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(std::to_string(colours) + (flips ? " flips " : " no flips ") +
                     std::to_string(seed));
        startPicture(colours, flips);
        const Picture picture = tiledPicture(256, 256, colours, seed);
        for (int i = 0; i < 65536; ++i) {
          // The red byte serves as the colour index, reduced to stay below the colour count.
          karvel::displayImage[i] = std::uint8_t(picture.rgb[3 * i] % colours);
        }
        // The quadratic search runs before optimise(), so it needs the tile buffers filled here.
        karvel::generateSNESData();
        const Result expected = quadraticSearch();
        Result actual{};
        actual.transcript = optimise();
        actual.map = karvel::mapData;
        actual.flags = karvel::optimisedFlipData;
        actual.numbers = karvel::optimisedMapData;
        EXPECT_EQ(actual, expected) << actual.transcript << expected.transcript;
      }
    }
  }
}

}  // namespace
}  // namespace karvel_test
