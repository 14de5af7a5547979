#include "screen_steps.h"

#include <gtest/gtest.h>

#include "fake_pc.h"
#include "pc/keys.h"
#include "shades.h"

namespace quadtone {
namespace {

using testing::FakePc;

int Width(const Selection& s) {
  // Both edges belong to the region, so 0 to 159 is 160 wide.
  return s.right - s.left + 1;
}
int Height(const Selection& s) {
  return s.bottom - s.top + 1;
}

// Counts the presses that were accepted. It ends only because a key at its limit returns false, so
// a key that always returned true would hang the test.
int PressUntilStuck(std::string_view key, Selection& s) {
  int applied = 0;
  while (ApplySelectionKey(key, s)) {
    ++applied;
  }
  return applied;
}

TEST(ScreenStepsTest, SizeKeysKeepTheLimits) {
  Selection s;
  // A new selection is 160x144 at the corner, and each press adds 8 pixels: (256 - 160) / 8 = 12.
  EXPECT_EQ(PressUntilStuck(pc::keys::kEnd, s), 12);
  EXPECT_EQ(Width(s), 256);

  s = {100, 0, 259, 143};
  PressUntilStuck(pc::keys::kEnd, s);
  // Here the screen edge stops the growth before the limit of 256. Seven presses take right from
  // 259 to 315, and the next would need 323.
  EXPECT_EQ(Width(s), 216);
  EXPECT_EQ(s.right, 315);

  s = {};
  EXPECT_EQ(PressUntilStuck(pc::keys::kHome, s), 19);
  EXPECT_EQ(Width(s), 8);
  EXPECT_EQ(PressUntilStuck(pc::keys::kPgUp, s), 17);
  EXPECT_EQ(Height(s), 8);

  // From 8 up to 200 there are 24 steps of 8.
  EXPECT_EQ(PressUntilStuck(pc::keys::kPgDn, s), 24);
  EXPECT_EQ(Height(s), 200);
  s = {0, 1, 159, 144};
  PressUntilStuck(pc::keys::kPgDn, s);
  // With top at 1, six presses reach bottom 192; a seventh would need row 200, one past the last.
  EXPECT_EQ(Height(s), 192);
}

TEST(ScreenStepsTest, GrowingStopsAtTheScreenEdge) {
  struct Case {
    const char* name;
    Selection start;
    const std::string& key;
    Selection expected;
  };
  // A step is all or nothing. From 311 the edge lands exactly on 319, but from 312 it would need
  // 320, and the key is refused instead of growing by less.
  const Case cases[] = {
      {"right edge at 311", {104, 0, 311, 143}, pc::keys::kEnd, {104, 0, 319, 143}},
      {"right edge at 312", {105, 0, 312, 143}, pc::keys::kEnd, {105, 0, 312, 143}},
      {"bottom edge at 191", {0, 48, 159, 191}, pc::keys::kPgDn, {0, 48, 159, 199}},
      {"bottom edge at 192", {0, 49, 159, 192}, pc::keys::kPgDn, {0, 49, 159, 192}},
  };
  for (const Case& c : cases) {
    Selection s = c.start;
    // The return value has to be true exactly when the selection changed, since callers such as
    // PressUntilStuck rely on it.
    EXPECT_EQ(ApplySelectionKey(c.key, s), !(c.start == c.expected)) << c.name;
    EXPECT_EQ(s, c.expected) << c.name;
  }
}

TEST(ScreenStepsTest, ArrowsMoveByOnePixelWithinTheScreen) {
  Selection s;
  EXPECT_FALSE(ApplySelectionKey(pc::keys::kUp, s));
  EXPECT_FALSE(ApplySelectionKey(pc::keys::kLeft, s));
  EXPECT_TRUE(ApplySelectionKey(pc::keys::kRight, s));
  EXPECT_EQ(s, (Selection{1, 0, 160, 143}));
  EXPECT_TRUE(ApplySelectionKey(pc::keys::kDown, s));
  EXPECT_EQ(s, (Selection{1, 1, 160, 144}));
  EXPECT_EQ(PressUntilStuck(pc::keys::kRight, s), 159);
  EXPECT_EQ(s.right, 319);
  EXPECT_EQ(PressUntilStuck(pc::keys::kDown, s), 55);
  EXPECT_EQ(s.bottom, 199);
  EXPECT_FALSE(ApplySelectionKey("a", s));
  // The whole key string must match, not just its beginning.
  EXPECT_FALSE(ApplySelectionKey(pc::keys::kHome + "x", s));
}

// The test picture's pixel (x, y): never 0.
std::uint8_t Picture(int x, int y) {
  // Values run from 1 to 251, so a 0 on the canvas can only come from clearing or from a pixel
  // that was not drawn.
  return static_cast<std::uint8_t>((x + 3 * y) % 251 + 1);
}

void LoadTestPicture(RunRecord& record, FakePc& pc) {
  for (int y = 0; y < kCanvasHeight; ++y) {
    for (int x = 0; x < kCanvasWidth; ++x) {
      pc.canvas[y * 320 + x] = Picture(x, y);
    }
  }
  // The canvas and PictureBuffer start out equal, the state ReadPcx leaves them in.
  record.PictureBuffer.assign(pc.canvas.begin(), pc.canvas.end());
}

TEST(ScreenStepsTest, SelectionMovesTheRegionToTheCorner) {
  RunRecord record;
  // Right and two Downs put the corner at (1, 2). Home and Page Up then cut the size to 152x136,
  // so the far corner is (152, 137).
  FakePc pc({pc::keys::kRight, pc::keys::kDown, pc::keys::kDown, pc::keys::kHome, pc::keys::kPgUp,
             pc::keys::kEnter});
  LoadTestPicture(record, pc);
  SelectRegion(record, pc);
  const Selection expected{1, 2, 152, 137};
  EXPECT_EQ(record.Selection, expected);
  // The count follows the screen's own 8-pixel cells, not the region's size. Columns 1 to 152
  // touch cells 0 to 19, so a region 19 tiles wide gets 20 columns.
  EXPECT_EQ(record.MapColumns, 20);  // 152 / 8 - 0 + 1
  EXPECT_EQ(record.MapRows, 18);     // 137 / 8 - 0 + 1
  for (int y = 0; y < kCanvasHeight; ++y) {
    for (int x = 0; x < kCanvasWidth; ++x) {
      const bool inside = x < 152 && y < 136;
      // A copy that had not moved would differ, as a shift of (1, 2) changes each value by 7
      // modulo 251.
      ASSERT_EQ(pc.canvas[y * 320 + x], inside ? Picture(x + 1, y + 2) : 0) << x << "," << y;
    }
  }
  EXPECT_EQ(pc.frames, 6) << "one key per frame";
  EXPECT_EQ(record.PictureBuffer[0], Picture(0, 0)) << "the picture stays as it was";
}

TEST(ScreenStepsTest, OutlineCyclesOnceAFrame) {
  RunRecord record;
  FakePc pc({pc::keys::kEnter});
  LoadTestPicture(record, pc);
  // Without a key to read, the loop has to keep drawing frames by itself.
  pc.HoldKeysUntilFrame(5);
  SelectRegion(record, pc);
  // The outline of a frame is drawn after its retrace wait, in the frame number.
  EXPECT_EQ(pc.corner_at_retrace, (std::vector<std::uint8_t>{Picture(0, 0), 1, 2, 3, 4, 5}));
  EXPECT_EQ(pc.canvas[0], Picture(0, 0)) << "the outline is gone after the selection";
}

TEST(ScreenStepsTest, AcceptedKeyRemovesTheOldOutline) {
  RunRecord record;
  FakePc pc({pc::keys::kRight, pc::keys::kEnter});
  pc.canvas.fill(200);
  record.PictureBuffer.assign(pc.canvas.begin(), pc.canvas.end());
  SelectRegion(record, pc);
  // The outline of frame 1 went at x = 0; Right restored the picture under it.
  EXPECT_EQ(pc.corner_at_retrace, (std::vector<std::uint8_t>{200, 200}));
}

// The outline's top-left corner at each retrace wait.
class OutlineWatch : public FakePc {
 public:
  using FakePc::FakePc;
  void WaitForRetrace() override {
    FakePc::WaitForRetrace();
    at_retrace.push_back({canvas[0], canvas[1]});
  }
  std::vector<std::pair<std::uint8_t, std::uint8_t>> at_retrace;  // pixels (0, 0) and (1, 0)
};

TEST(ScreenStepsTest, TheFrameAfterAKeyShowsTheOutlineInItsNewPlace) {
  RunRecord record;
  OutlineWatch pc({pc::keys::kRight, pc::keys::kEnter});
  pc.canvas.fill(200);
  record.PictureBuffer.assign(pc.canvas.begin(), pc.canvas.end());
  SelectRegion(record, pc);
  // Frame 1 moved the region to x = 1 and drew it there in colour 1.
  const std::vector<std::pair<std::uint8_t, std::uint8_t>> expected = {{200, 200}, {200, 1}};
  EXPECT_EQ(pc.at_retrace, expected);
}

TEST(ScreenStepsTest, FailedKeysChangeNothing) {
  RunRecord record;
  // Home at width 8 fails until Right replaces it.
  FakePc pc;
  LoadTestPicture(record, pc);
  for (int i = 0; i < 19; ++i) {
    pc.AddKey(pc::keys::kHome);
  }
  // The twentieth Home would leave a width of 0. It is refused and the loop goes on to the next
  // key.
  pc.AddKey(pc::keys::kHome);
  pc.AddKey(pc::keys::kRight);
  pc.AddKey(pc::keys::kEnter);
  SelectRegion(record, pc);
  EXPECT_EQ(record.Selection, (Selection{1, 0, 8, 143}));
}

TEST(ScreenStepsTest, OffGridRegionsGetAnExtraColumnOfColourZero) {
  RunRecord record;
  FakePc pc;
  LoadTestPicture(record, pc);
  for (int i = 0; i < 12; ++i) {
    pc.AddKey(pc::keys::kEnd);
  }
  for (int i = 0; i < 4; ++i) {
    pc.AddKey(pc::keys::kRight);
  }
  pc.AddKey(pc::keys::kEnter);
  SelectRegion(record, pc);
  EXPECT_EQ(record.Selection, (Selection{4, 0, 259, 143}));
  // Left 4 and right 259 give 259 / 8 - 0 + 1 = 33 columns, although 256 pixels are only 32 tiles.
  EXPECT_EQ(record.MapColumns, 33);
  EXPECT_EQ(pc.canvas[255], Picture(259, 0));
  // The region ends at x = 255 once moved, so the 33rd column, 256 to 263, has no picture pixels
  // and holds colour 0.
  EXPECT_EQ(pc.canvas[256], 0);
  EXPECT_EQ(pc.canvas[263], 0);
}

TEST(ScreenStepsTest, RampAndRangeBars) {
  FakePc pc;
  DrawRampBar(pc);
  ShadeRanges ranges = kDefaultShadeRanges;
  // Lowers the top of shade 0 from 15 to 14, so that the bar shows changed ranges and not the
  // defaults.
  ApplyTuningKey("1", ranges);
  DrawRangeBars(ranges, pc);
  for (int y = 0; y < 64; ++y) {
    EXPECT_EQ(pc.canvas[y * 320 + 279], 0);
    // Row y stands for level y. The ramp in columns 280 to 299 uses colours from 64 and the ranges
    // in 300 to 319 use colours from 128, so neither depends on colours 0 to 63, which the preview
    // changes.
    EXPECT_EQ(pc.canvas[y * 320 + 280], 64 + y);
    EXPECT_EQ(pc.canvas[y * 320 + 299], 64 + y);
    EXPECT_EQ(pc.canvas[y * 320 + 319], 128 + ShadeOf(ranges, static_cast<std::uint8_t>(y)));
  }
  EXPECT_EQ(pc.canvas[64 * 320 + 300], 0);
  EXPECT_EQ(pc.canvas[14 * 320 + 310], 128);
  // Level 15 has moved to shade 1, so the border lies between rows 14 and 15.
  EXPECT_EQ(pc.canvas[15 * 320 + 310], 129);
}

TEST(ScreenStepsTest, TuningPreviewsEveryKeyAndQuantisesAfterEnter) {
  RunRecord record;
  record.MapColumns = 1;
  record.MapRows = 1;
  // "1" takes level 15 from shade 0, and two presses of "6" raise the start of shade 3 from 48 to
  // 50. "a" and Up change nothing but are still read, and they must not end the loop.
  FakePc pc({"1", "a", "6", "6", pc::keys::kUp, pc::keys::kEnter});
  pc.canvas[0] = 14;
  pc.canvas[1] = 15;
  pc.canvas[2] = 49;
  // The grid is one tile, so x = 8 is already outside and has to keep its level of 49.
  pc.canvas[8] = 49;  // outside the grid
  TuneShades(record, pc);
  EXPECT_EQ(record.ShadeRanges[0], (ShadeRange{0, 14}));
  EXPECT_EQ(record.ShadeRanges[3], (ShadeRange{50, 63}));
  EXPECT_EQ(pc.keys_read, 6);
  EXPECT_EQ(pc.canvas[0], 0);
  EXPECT_EQ(pc.canvas[1], 1);
  // 49 would be shade 3 with the default ranges; it becomes 2 because of the two presses of "6".
  EXPECT_EQ(pc.canvas[2], 2);
  EXPECT_EQ(pc.canvas[8], 49);
  // Range bars as last drawn, before Enter.
  EXPECT_EQ(pc.canvas[15 * 320 + 300], 129);
  EXPECT_EQ(pc.canvas[49 * 320 + 300], 130);
  EXPECT_EQ(pc.display_palette[2], (pc::Rgb6{40, 40, 40}));
  EXPECT_EQ(pc.display_palette[49], pc::Rgb6{}) << "final palette: only 1 to 3 are grey";
}

TEST(ScreenStepsTest, PreviewShowsEachLevelInItsShade) {
  FakePc pc;
  ShadeRanges ranges = kDefaultShadeRanges;
  // Raises the start of shade 1 from 16 to 17.
  ApplyTuningKey("2", ranges);
  PreviewShades(ranges, pc);
  EXPECT_EQ(pc.display_palette[15], pc::Rgb6{});
  EXPECT_EQ(pc.display_palette[16], pc::Rgb6{}) << "16 moved to shade 0";
  EXPECT_EQ(pc.display_palette[17], (pc::Rgb6{25, 25, 25}));
  EXPECT_EQ(pc.display_palette[48], (pc::Rgb6{55, 55, 55}));
  // The 64 levels end at 63, so this entry gets no shade.
  EXPECT_EQ(pc.display_palette[64], pc::Rgb6{});
}

}  // namespace
}  // namespace quadtone
