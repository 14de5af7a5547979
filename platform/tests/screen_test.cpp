// The 320x200 screen: palette expansion, PNG and dump output, and the
// drawing primitives.
#include "pc/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "pc_test/file_fixtures.h"
#include "pc_test/ppm.h"
#include "xrgb.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

// Standard output of a shell command.
std::string CommandOutput(const std::string& command) {
  std::string output;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return output;
  }
  char chunk[65536];
  // Read as raw blocks, not lines, because image data may contain zero bytes, which string
  // functions would take for an end.
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) {
    output.append(chunk, got);
  }
  pclose(pipe);
  return output;
}

// The cases fit v * 4 + v / 16, which copies the top two bits into the low ones: 16 gives 64 + 1 =
// 65 and 63 gives 252 + 3 = 255. A plain shift would leave full white at 252.
TEST(Palette, SixBitValuesExpandToEightBits) {
  const std::vector<std::pair<int, int>> cases = {
      {0, 0}, {1, 4}, {15, 60}, {16, 65}, {31, 125}, {32, 130}, {42, 170}, {62, 251}, {63, 255}};
  for (const auto& [six, eight] : cases) {
    EXPECT_EQ(Expand6(static_cast<std::uint8_t>(six)), eight) << six;
  }
}

// A screen with a few known pixels and palette entries.
Screen SampleScreen() {
  // Index 15 is used without setting its entry, so that pixel shows the palette a new screen
  // starts with. The corner pixels catch mistakes at the first and last position.
  Screen screen;
  screen.SetPaletteEntry(1, {63, 0, 32});
  screen.SetPaletteEntry(200, {1, 2, 3});
  screen.SetPixel(0, 0, 1);
  screen.SetPixel(319, 199, 200);
  screen.SetPixel(5, 7, 15);
  return screen;
}

TEST(Palette, FramesExpandThroughThePalette) {
  const Screen screen = SampleScreen();
  std::vector<std::uint8_t> rgb(320 * 200 * 3);
  screen.ExpandToRgb(std::span<std::uint8_t, 320 * 200 * 3>(rgb));
  // Pixel 0 has index 1, {63, 0, 32}, which expands to 255, 0, 130. The next pixel is still index
  // 0, black.
  EXPECT_EQ(std::vector<std::uint8_t>(rgb.begin(), rgb.begin() + 6),
            (std::vector<std::uint8_t>{255, 0, 130, 0, 0, 0}));
  EXPECT_EQ(std::vector<std::uint8_t>(rgb.end() - 3, rgb.end()),
            (std::vector<std::uint8_t>{4, 8, 12}));

  // The window's upload: 0x00RRGGBB with a row pitch wider than the screen.
  const int pitch = 320 * 4 + 64;
  // A row is 1344 bytes or 336 words, of which 320 are pixels. The fill value makes a write into
  // the 16 spare words show up.
  std::vector<std::uint32_t> xrgb(pitch / 4 * 200, 0xDEADBEEF);
  detail::ExpandToXrgb(screen, xrgb.data(), pitch);
  EXPECT_EQ(xrgb[0], 0xFF0082u);
  // The pitch is in bytes and the array in words, hence the division by 4: pixel (5, 7) is word 7
  // * 336 + 5 = 2357.
  EXPECT_EQ(xrgb[7 * pitch / 4 + 5], 0xFFFFFFu);
  EXPECT_EQ(xrgb[199 * pitch / 4 + 319], 0x04080Cu);
  EXPECT_EQ(xrgb[320], 0xDEADBEEFu);  // the padding is left alone
}

TEST(ScreenFiles, ShotIsA320x200RgbPngOfTheScreen) {
  const Screen screen = SampleScreen();
  const test::TempFolder folder("screen-test");
  const fs::path png = folder / "shot.png";
  std::string error;
  ASSERT_TRUE(screen.SavePng(png, &error)) << error;
  // A separate program decodes the PNG, so the writer is not checked against its own idea of the
  // format.
  const auto ppm = test::ParsePpm(CommandOutput("pngtopnm '" + png.string() + "'"));
  ASSERT_TRUE(ppm) << "pngtopnm could not read the PNG";
  EXPECT_EQ(ppm->width, 320);
  EXPECT_EQ(ppm->height, 200);
  std::vector<std::uint8_t> expected(320 * 200 * 3);
  screen.ExpandToRgb(std::span<std::uint8_t, 320 * 200 * 3>(expected));
  // Compared inside EXPECT_TRUE so that a failure does not print two lists of 192,000 bytes.
  EXPECT_TRUE(ppm->rgb == expected);
}

TEST(ScreenFiles, DumpHoldsTheIndicesThenThe6BitPalette) {
  const Screen screen = SampleScreen();
  const test::TempFolder folder("screen-test");
  const fs::path dump = folder / "dump.bin";
  ASSERT_TRUE(screen.SaveDump(dump));
  const std::string bytes = test::ReadText(dump);
  // One byte for each of the 320 * 200 pixels, then 256 palette entries of three bytes.
  ASSERT_EQ(bytes.size(), 64000u + 768u);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[7 * 320 + 5], 15);
  // The cast is needed because 200 would read as a negative number where char is signed.
  EXPECT_EQ(static_cast<unsigned char>(bytes[63999]), 200);
  // Entry n starts at 64000 + 3 * n, so entry 1 is at 3, entry 200 at 600 and entry 15 at 45. The
  // values are the 6-bit ones, not expanded, and the length is given because a literal would end
  // at the zero byte.
  EXPECT_EQ(bytes.substr(64000 + 3, 3), std::string("\x3f\x00\x20", 3));
  EXPECT_EQ(bytes.substr(64000 + 600, 3), std::string("\x01\x02\x03", 3));
  EXPECT_EQ(bytes.substr(64000 + 45, 3), std::string("\x3f\x3f\x3f", 3));  // VGA white
}

TEST(ScreenFiles, AShotIntoAMissingFolderFailsWithAReason) {
  std::string error;
  EXPECT_FALSE(Screen().SavePng("/nonexistent-folder/shot.png", &error));
  EXPECT_FALSE(error.empty());
}

TEST(Drawing, LinesIncludeBothEndPoints) {
  Screen screen;
  // A line whose ends coincide still draws its one pixel.
  screen.Line(3, 4, 3, 4, 9);
  EXPECT_EQ(screen.Pixel(3, 4), 9);
  screen.Line(10, 10, 13, 12, 5);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{10, 10}, {13, 12}}) {
    EXPECT_EQ(screen.Pixel(x, y), 5) << x << "," << y;
  }
  int drawn = 0;
  for (std::uint8_t p : screen.Memory()) {
    drawn += p == 5;
  }
  // The line spans 4 columns and 3 rows and has one pixel for each step along the longer axis, so
  // 4 and not more.
  EXPECT_EQ(drawn, 4);
  screen.Line(319, 0, 319, 199, 7);
  EXPECT_EQ(screen.Pixel(319, 199), 7);
  // Reading past the right edge gives 0.
  EXPECT_EQ(screen.Pixel(320, 0), 0);
}

TEST(Drawing, FloodFillStopsAtTheBorderIndex) {
  Screen screen;
  // Draws a closed square outline from 10 to 20; a gap would let the fill below run out over the
  // screen.
  for (int i = 10; i <= 20; ++i) {
    screen.SetPixel(i, 10, 22);
    screen.SetPixel(i, 20, 22);
    screen.SetPixel(10, i, 22);
    screen.SetPixel(20, i, 22);
  }
  screen.SetPixel(15, 15, 3);  // not the border: filled over
  // Starts at (12, 12), fills with 16 and stops at 22. Whatever is not the border index gets
  // replaced, the 3 in the middle included.
  screen.FloodFill(12, 12, 16, 22);
  EXPECT_EQ(screen.Pixel(11, 11), 16);
  EXPECT_EQ(screen.Pixel(19, 19), 16);
  EXPECT_EQ(screen.Pixel(15, 15), 16);
  EXPECT_EQ(screen.Pixel(10, 10), 22);
  EXPECT_EQ(screen.Pixel(21, 15), 0);
  screen.FloodFill(0, 0, 20, 22);  // the whole screen outside the outline
  EXPECT_EQ(screen.Pixel(319, 199), 20);
  // The inside holds 16, which is no border for this second fill; it survives because the outline
  // keeps the fill from reaching it.
  EXPECT_EQ(screen.Pixel(15, 15), 16);
}

TEST(Drawing, BlocksAreSavedAndPutReplacingOrOring) {
  Screen screen;
  screen.SetPixel(310, 190, 9);
  screen.SetPixel(319, 199, 4);
  // Both corners belong to the block, so its width is 319 - 310 + 1 = 10.
  const Block block = screen.SaveBlock(310, 190, 319, 199);
  ASSERT_EQ(block.width, 10);
  ASSERT_EQ(block.height, 10);
  EXPECT_EQ(block.pixels.front(), 9);
  EXPECT_EQ(block.pixels.back(), 4);
  screen.SetPixel(0, 0, 20);
  screen.PutBlock(0, 0, block, PutMode::Or);
  // 20 | 9 is 29. The next call puts the same block without combining and leaves plain 9.
  EXPECT_EQ(screen.Pixel(0, 0), 29);
  screen.PutBlock(0, 0, block, PutMode::Replace);
  EXPECT_EQ(screen.Pixel(0, 0), 9);
  EXPECT_EQ(screen.Pixel(9, 9), 4);
  // Only the first 5 columns and 5 rows fit on the screen here.
  screen.PutBlock(315, 195, block, PutMode::Replace);  // cut at the edge
  EXPECT_EQ(screen.Pixel(315, 195), 9);
}

TEST(Drawing, TextCellsUseTheFontInTheColourOnIndexZero) {
  Screen screen;
  // Fills the character cell with 20 first, so that the check can tell pixels set to 0 from pixels
  // left alone.
  for (int y = 8; y < 16; ++y) {
    screen.Line(8, y, 15, y, 20);
  }
  // The position is row, then column, both counted from 1, so (2, 2) covers pixels 8 to 15 each
  // way.
  screen.PrintText(2, 2, "A", 7);
  const auto& glyph = FontGlyph('A');
  int lit = 0;
  for (int y = 0; y < 8; ++y) {
    // The top bit of a glyph row is its leftmost pixel.
    for (int x = 0; x < 8; ++x) {
      const bool on = (glyph[y] & (0x80 >> x)) != 0;
      lit += on;
      EXPECT_EQ(screen.Pixel(8 + x, 8 + y), on ? 7 : 0) << x << "," << y;
    }
  }
  // The loop would also pass for an empty glyph, so this makes sure that something was drawn.
  EXPECT_GT(lit, 10);
  screen.PrintText(3, 1, "\x82", 7);  // é, above the ASCII codes
  EXPECT_EQ(screen.Pixel(4, 16), 7);  // its accent
  screen.PrintText(25, 40, "xy", 7);  // "y" falls past column 40
  EXPECT_EQ(screen.Pixel(319, 199), 0);
}

TEST(Font, EveryCodeButTheBlanksDrawsAGlyphOfItsOwn) {
  // Maps each glyph's bits to the first code that has them. A failed insertion leaves that entry
  // in place, so the message can name both codes.
  std::map<std::array<std::uint8_t, 8>, int> drawn_by;
  for (int c = 0; c < 256; ++c) {
    const auto& glyph = FontGlyph(static_cast<unsigned char>(c));
    const bool blank = std::ranges::all_of(glyph, [](std::uint8_t row) { return row == 0; });
    EXPECT_EQ(blank, c == 0 || c == 32 || c == 255) << c;
    if (!blank) {
      const auto [first, added] = drawn_by.emplace(glyph, c);
      EXPECT_TRUE(added) << c << " draws as " << first->second;
    }
  }
}

// Lines and blocks reach the edges of their cells, so that neighbours join.
TEST(Font, BoxDrawingAndBlocksJoinTheirNeighbours) {
  // Gives one row of a glyph as bits. All eight bits set means that the row touches both sides of
  // its cell.
  const auto row = [](unsigned char c, int y) { return FontGlyph(c)[y]; };
  EXPECT_EQ(row(0xC4, 3), 0xFF);  // single horizontal
  EXPECT_EQ(row(0xCD, 2), 0xFF);  // double horizontal
  EXPECT_EQ(row(0xCD, 4), 0xFF);
  for (int y = 0; y < 8; ++y) {
    EXPECT_EQ(row(0xB3, y), 0x10) << y;  // single vertical, the column of "|"
    EXPECT_EQ(row(0xBA, y), 0x28) << y;  // double vertical
    EXPECT_EQ(row(0xC5, y) & 0x10, 0x10) << y;
    EXPECT_EQ(row(0xDB, y), 0xFF) << y;  // full block
    EXPECT_EQ(row(0xDD, y), 0xF0) << y;  // left half
  }
  EXPECT_EQ(row(0xC5, 3), 0xFF);
  // 0x3F starts at column 2 and runs to the right edge. 0x2F keeps column 2, leaves a gap and
  // starts the inner line at column 4; below it only the two verticals, 0x28, go on.
  EXPECT_EQ(row(0xC9, 2), 0x3F);  // double down and right: the outer corner
  EXPECT_EQ(row(0xC9, 4), 0x2F);  // and the inner one
  EXPECT_EQ(row(0xC9, 7), 0x28);
}

TEST(Drawing, ShapesPartlyOffTheScreenAreCutAtItsEdges) {
  Screen screen;
  screen.Line(-5, 3, 4, 3, 6);
  screen.Line(317, 198, 330, 198, 6);
  screen.Line(7, -10, 7, 1, 6);
  int drawn = 0;
  for (std::uint8_t p : std::as_const(screen).Memory()) {
    drawn += p == 6;
  }
  // Of the three lines, columns 0 to 4, columns 317 to 319 and rows 0 to 1 lie on the screen. They
  // do not cross, so the counts add up to 10.
  EXPECT_EQ(drawn, 5 + 3 + 2);
  Block block{3, 2, {1, 2, 3, 4, 5, 6}};
  // The block's first row and first column fall off the screen, so what lands at the corner is the
  // rest of its second row, 5 and 6. Cutting must skip those pixels, not shift the block.
  screen.PutBlock(-1, -1, block, PutMode::Replace);
  EXPECT_EQ(screen.Pixel(0, 0), 5);
  EXPECT_EQ(screen.Pixel(1, 0), 6);
  EXPECT_EQ(screen.Pixel(2, 0), 0);
  // Three columns by two rows: the row above the screen is all 0, then comes a 0 for column -1,
  // then the 5 and 6 just put there.
  const Block saved = screen.SaveBlock(-1, -1, 1, 0);  // off the screen reads as 0
  EXPECT_EQ(saved.pixels, (std::vector<std::uint8_t>{0, 0, 0, 0, 5, 6}));
  EXPECT_EQ(screen.SaveBlock(318, 198, 321, 198).pixels, (std::vector<std::uint8_t>{6, 6, 0, 0}));
}

// The version number lets a caller tell whether the screen has changed, so each way of writing
// must raise it. Asking for writable memory has to count as well, because the writes made through
// it cannot be noticed. By how much the number grows is left open.
TEST(Drawing, EveryWayOfChangingTheScreenCountsAsAChange) {
  Screen screen;
  const std::vector<std::function<void()>> changes = {
      [&] { screen.SetPixel(1, 1, 2); },
      [&] { screen.Line(0, 5, 9, 5, 3); },
      [&] {
        screen.PutBlock(0, 0, Block{1, 1, {4}}, PutMode::Or);
      },
      [&] { screen.PrintText(3, 3, "Z", 15); },
      [&] { screen.FloodFill(100, 100, 1, 2); },
      [&] {
        screen.SetPaletteEntry(4, Rgb6{1, 2, 3});
      },
      [&] { screen.Memory()[7] = 1; },
      [&] { screen.Clear(); },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const std::uint64_t before = screen.Version();
    changes[i]();
    EXPECT_GT(screen.Version(), before) << "change " << i;
  }
}

}  // namespace
}  // namespace pc
