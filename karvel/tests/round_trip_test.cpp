// Real encoders' pictures through the karvel binary, rebuilt from .MAP, .SET
// and .COL as the SNES draws them, and compared with the source at 5 bits a
// component: tile numbers, flips, renumbering and palette in one check.
#include <gtest/gtest.h>

#include <regex>

#include "snes_preview.h"
#include "test_support.h"

namespace karvel_test {
namespace {

struct RoundTripCase {
  // This becomes part of the test's name, so it may hold only letters, digits and underscores and
  // must be unique.
  const char* name;
  Encoder encoder;
  int width;
  int height;
  int colours;
  const char* options;
};

class RoundTrip : public RealEncoderTest<RoundTripCase> {};

TEST_P(RoundTrip, RebuiltPictureEqualsTheSourceAtFiveBits) {
  const RoundTripCase& c = GetParam();
  const Picture source = tiledPicture(c.width, c.height, c.colours, 21);
  encodeGif(c.encoder, source, dir / "pic.gif");
  // The expectation at the end of the test depends on this, as "-f" switches off the search for
  // mirrored tiles.
  const bool flips = std::string(c.options).find("-f") == std::string::npos;
  const ProcessRun run =
      runBinary(dir.Path(), c.options, c.colours == 16 ? "pic.gif . 6 . ." : "pic.gif . . .");
  ASSERT_EQ(run.status, 0) << run.out;
  // Larger pictures get the hint that only their top-left 256x256 are used.
  EXPECT_EQ(run.err.empty(), c.width <= 256 && c.height <= 256) << run.err;

  const Bytes map = readFile(dir / "pic.MAP");
  const Bytes set = readFile(dir / "pic.SET");
  const Bytes col = readFile(dir / "pic.COL");
  std::string error;
  const auto rebuilt = snes_preview::rebuildPicture(map, set, col, error);
  ASSERT_TRUE(rebuilt) << error;

  const Bytes gif = readFile(dir / "pic.gif");
  // The screen is always 256x256, and cells beyond a smaller picture hold index 0. They are
  // therefore expected in the first colour of the GIF's own table.
  const std::uint8_t background[3] = {gif[13], gif[14], gif[15]};
  int mismatches = 0;
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const std::uint8_t* expected = x < c.width && y < c.height ? source.at(x, y) : background;
      for (int k = 0; k < 3; ++k) {
        // The shift drops the three bits that .COL cannot hold: 200 and 207 both become 25 and
        // count as equal. Adding up the differences gives one failure instead of up to 196608.
        mismatches += (*rebuilt)[3 * (y * 256 + x) + k] >> 3 != expected[k] >> 3;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);

  std::smatch counts;
  ASSERT_TRUE(std::regex_search(
      run.out, counts,
      std::regex("\n(\\d+) tiles have been optimised\n(\\d+) tiles in picture\n")));
  const int tiles = std::stoi(counts[2]);
  // Each of the 1024 screen cells either keeps its tile or has it merged into another, so the two
  // counts must add up.
  EXPECT_EQ(std::stoi(counts[1]) + tiles, 1024);
  EXPECT_EQ(set.size(), std::size_t(tiles) * (c.colours == 16 ? 32 : 64));

  int flipped[4] = {};
  int highestTile = 0;
  for (int i = 0; i < 1024; ++i) {
    const unsigned entry = map[2 * i] | map[2 * i + 1] << 8;
    // Bits 14 and 15 give 0 for unflipped, 1 for left-to-right, 2 for upside down and 3 for both.
    ++flipped[entry >> 14];
    ASSERT_EQ((entry >> 10) & 7, c.colours == 16 ? 5u : 0u) << "palette bits of entry " << i;
    ASSERT_EQ(entry & 0x2000, 0u) << "priority bit of entry " << i;
    // A number may repeat or go one above the highest so far: after tiles 0, 1 and 2 the next
    // entry may be 3 but not 4. The check after the loop ties the last number to the printed
    // count.
    ASSERT_LE(int(entry & 0x3FF), highestTile + 1) << "tiles numbered in order of first use";
    highestTile = std::max(highestTile, int(entry & 0x3FF));
  }
  EXPECT_EQ(highestTile, tiles - 1);
  for (int flip = 1; flip < 4; ++flip) {
    if (flips) {
      // tiledPicture mirrors its patterns at random in all these ways, so each kind of flip has to
      // turn up among the entries.
      EXPECT_GT(flipped[flip], 0) << "no entry with flip bits " << flip;
    } else {
      EXPECT_EQ(flipped[flip], 0) << "entries with flip bits " << flip << " under -f";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    RealEncoders, RoundTrip,
    ::testing::Values(
        RoundTripCase{"pamtogif_256x256_16", Encoder::kPamtogif, 256, 256, 16, ""},
        RoundTripCase{"convert_256x256_256", Encoder::kImageMagick, 256, 256, 256, ""},
        RoundTripCase{"pamtogif_320x240_256", Encoder::kPamtogif, 320, 240, 256, ""},
        RoundTripCase{"convert_300x300_16", Encoder::kImageMagick, 300, 300, 16, ""},
        RoundTripCase{"pamtogif_100x50_16", Encoder::kPamtogif, 100, 50, 16, ""},
        RoundTripCase{"convert_256x256_256_no_flips", Encoder::kImageMagick, 256, 256, 256, "-f"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace karvel_test
