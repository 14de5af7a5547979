// The 320x200 screen: palette expansion, PNG and dump output, and the
// drawing primitives.
#include "pc/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "pc_test/file_fixtures.h"
#include "pc_test/ppm.h"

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
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) {
    output.append(chunk, got);
  }
  pclose(pipe);
  return output;
}

TEST(Palette, SixBitValuesExpandToEightBits) {
  const std::vector<std::pair<int, int>> cases = {
      {0, 0}, {1, 4}, {15, 60}, {16, 65}, {31, 125}, {32, 130}, {42, 170}, {62, 251}, {63, 255}};
  for (const auto& [six, eight] : cases) {
    EXPECT_EQ(Expand6(static_cast<std::uint8_t>(six)), eight) << six;
  }
}

// A screen with a few known pixels and palette entries.
Screen SampleScreen() {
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
  EXPECT_EQ(std::vector<std::uint8_t>(rgb.begin(), rgb.begin() + 6),
            (std::vector<std::uint8_t>{255, 0, 130, 0, 0, 0}));
  EXPECT_EQ(std::vector<std::uint8_t>(rgb.end() - 3, rgb.end()),
            (std::vector<std::uint8_t>{4, 8, 12}));
}

TEST(ScreenFiles, ShotIsA320x200RgbPngOfTheScreen) {
  const Screen screen = SampleScreen();
  const test::TempFolder folder("screen-test");
  const fs::path png = folder / "shot.png";
  std::string error;
  ASSERT_TRUE(screen.SavePng(png, &error)) << error;
  const auto ppm = test::ParsePpm(CommandOutput("pngtopnm '" + png.string() + "'"));
  ASSERT_TRUE(ppm) << "pngtopnm could not read the PNG";
  EXPECT_EQ(ppm->width, 320);
  EXPECT_EQ(ppm->height, 200);
  std::vector<std::uint8_t> expected(320 * 200 * 3);
  screen.ExpandToRgb(std::span<std::uint8_t, 320 * 200 * 3>(expected));
  EXPECT_TRUE(ppm->rgb == expected);
}

TEST(ScreenFiles, DumpHoldsTheIndicesThenThe6BitPalette) {
  const Screen screen = SampleScreen();
  const test::TempFolder folder("screen-test");
  const fs::path dump = folder / "dump.bin";
  ASSERT_TRUE(screen.SaveDump(dump));
  const std::string bytes = test::ReadText(dump);
  ASSERT_EQ(bytes.size(), 64000u + 768u);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[7 * 320 + 5], 15);
  EXPECT_EQ(static_cast<unsigned char>(bytes[63999]), 200);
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
  EXPECT_EQ(drawn, 4);
  screen.Line(319, 0, 319, 199, 7);
  EXPECT_EQ(screen.Pixel(319, 199), 7);
  EXPECT_EQ(screen.Pixel(320, 0), 0);
}

TEST(Drawing, FloodFillStopsAtTheBorderIndex) {
  Screen screen;
  for (int i = 10; i <= 20; ++i) {
    screen.SetPixel(i, 10, 22);
    screen.SetPixel(i, 20, 22);
    screen.SetPixel(10, i, 22);
    screen.SetPixel(20, i, 22);
  }
  screen.SetPixel(15, 15, 3);  // not the border: filled over
  screen.FloodFill(12, 12, 16, 22);
  EXPECT_EQ(screen.Pixel(11, 11), 16);
  EXPECT_EQ(screen.Pixel(19, 19), 16);
  EXPECT_EQ(screen.Pixel(15, 15), 16);
  EXPECT_EQ(screen.Pixel(10, 10), 22);
  EXPECT_EQ(screen.Pixel(21, 15), 0);
  screen.FloodFill(0, 0, 20, 22);  // the whole screen outside the outline
  EXPECT_EQ(screen.Pixel(319, 199), 20);
  EXPECT_EQ(screen.Pixel(15, 15), 16);
}

TEST(Drawing, BlocksAreSavedAndPutReplacingOrOring) {
  Screen screen;
  screen.SetPixel(310, 190, 9);
  screen.SetPixel(319, 199, 4);
  const Block block = screen.SaveBlock(310, 190, 319, 199);
  ASSERT_EQ(block.width, 10);
  ASSERT_EQ(block.height, 10);
  EXPECT_EQ(block.pixels.front(), 9);
  EXPECT_EQ(block.pixels.back(), 4);
  screen.SetPixel(0, 0, 20);
  screen.PutBlock(0, 0, block, PutMode::Or);
  EXPECT_EQ(screen.Pixel(0, 0), 29);
  screen.PutBlock(0, 0, block, PutMode::Replace);
  EXPECT_EQ(screen.Pixel(0, 0), 9);
  EXPECT_EQ(screen.Pixel(9, 9), 4);
  screen.PutBlock(315, 195, block, PutMode::Replace);  // cut at the edge
  EXPECT_EQ(screen.Pixel(315, 195), 9);
}

TEST(Drawing, TextCellsUseTheFontInTheColourOnIndexZero) {
  Screen screen;
  for (int y = 8; y < 16; ++y) {
    screen.Line(8, y, 15, y, 20);
  }
  screen.PrintText(2, 2, "A", 7);
  const auto& glyph = FontGlyph('A');
  int lit = 0;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool on = (glyph[y] & (0x80 >> x)) != 0;
      lit += on;
      EXPECT_EQ(screen.Pixel(8 + x, 8 + y), on ? 7 : 0) << x << "," << y;
    }
  }
  EXPECT_GT(lit, 10);
  screen.PrintText(3, 1, "\x82", 7);  // é, above the ASCII codes
  EXPECT_EQ(screen.Pixel(4, 16), 7);  // its accent
  screen.PrintText(25, 40, "xy", 7);  // "y" falls past column 40
  EXPECT_EQ(screen.Pixel(319, 199), 0);
}

TEST(Font, EveryCodeButTheBlanksDrawsAGlyphOfItsOwn) {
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
  EXPECT_EQ(drawn, 5 + 3 + 2);
  Block block{3, 2, {1, 2, 3, 4, 5, 6}};
  screen.PutBlock(-1, -1, block, PutMode::Replace);
  EXPECT_EQ(screen.Pixel(0, 0), 5);
  EXPECT_EQ(screen.Pixel(1, 0), 6);
  EXPECT_EQ(screen.Pixel(2, 0), 0);
  const Block saved = screen.SaveBlock(-1, -1, 1, 0);  // off the screen reads as 0
  EXPECT_EQ(saved.pixels, (std::vector<std::uint8_t>{0, 0, 0, 0, 5, 6}));
  EXPECT_EQ(screen.SaveBlock(318, 198, 321, 198).pixels, (std::vector<std::uint8_t>{6, 6, 0, 0}));
}

// The pixels of the inclusive rectangles.
DrawnArea AreaOf(std::initializer_list<std::array<int, 4>> rectangles) {
  DrawnArea area;
  for (const auto& [left, top, right, bottom] : rectangles) {
    area.Add(left, top, right, bottom);
  }
  return area;
}

TEST(Drawing, EachPrimitiveRecordsThePixelsItTouched) {
  struct Case {
    const char* what;
    std::function<void(Screen&)> draw;
    DrawnArea pixels;
  };
  const auto boxed = [](Screen& screen) {
    for (int y = 10; y <= 20; ++y) {
      screen.Line(10, y, 20, y, 2);
    }
    for (int y = 11; y <= 19; ++y) {
      screen.Line(11, y, 19, y, 0);
    }
  };
  const std::vector<Case> cases = {
      {"a pixel", [](Screen& s) { s.SetPixel(9, 17, 1); }, AreaOf({{9, 17, 9, 17}})},
      {"a pixel off the screen", [](Screen& s) { s.SetPixel(-1, 0, 1); }, {}},
      {"a row", [](Screen& s) { s.Line(0, 5, 9, 5, 3); }, AreaOf({{0, 5, 9, 5}})},
      {"a diagonal", [](Screen& s) { s.Line(0, 0, 20, 20, 3); },
       [] {
         DrawnArea pixels;
         for (int i = 0; i <= 20; ++i) {
           pixels.Add(i, i, i, i);
         }
         return pixels;
       }()},
      {"a line cut by the edge", [](Screen& s) { s.Line(310, 199, 400, 199, 3); },
       AreaOf({{310, 199, 319, 199}})},
      {"a block",
       [](Screen& s) {
         s.PutBlock(6, 6, Block{3, 3, std::vector<std::uint8_t>(9, 4)}, PutMode::Or);
       },
       AreaOf({{6, 6, 8, 8}})},
      {"a block past the corner",
       [](Screen& s) {
         s.PutBlock(318, 198, Block{4, 4, std::vector<std::uint8_t>(16, 4)}, PutMode::Replace);
       },
       AreaOf({{318, 198, 319, 199}})},
      {"text", [](Screen& s) { s.PrintText(3, 3, "AB", 15); }, AreaOf({{16, 16, 31, 23}})},
      {"text cut at column 40", [](Screen& s) { s.PrintText(1, 40, "XY", 15); },
       AreaOf({{312, 0, 319, 7}})},
      {"a flood fill inside a box", [](Screen& s) { s.FloodFill(15, 15, 1, 2); },
       AreaOf({{11, 11, 19, 19}})},
      {"display memory handed out", [](Screen& s) { s.Memory()[7] = 1; },
       AreaOf({{0, 0, 319, 199}})},
      {"clearing a drawn screen", [](Screen& s) { s.Clear(); }, AreaOf({{0, 0, 319, 199}})},
  };
  for (const Case& c : cases) {
    Screen screen;
    boxed(screen);
    screen.ForgetChanges();
    c.draw(screen);
    const ScreenChanges changes = screen.Changes();
    screen.ForgetChanges();
    EXPECT_EQ(changes.drawn, c.pixels) << c.what;
    EXPECT_FALSE(changes.palette) << c.what;
    EXPECT_EQ(screen.Changes().drawn, DrawnArea{}) << c.what << ": forgotten";
  }
}

TEST(Drawing, OnlyPaletteWritesThatChangeAColourCount) {
  Screen screen;
  screen.Clear();
  screen.LoadPalette(DefaultVgaPalette());
  screen.SetPaletteEntry(4, DefaultVgaPalette()[4]);
  EXPECT_FALSE(screen.Changes().palette) << "the same colours again";
  EXPECT_FALSE(screen.Changes().drawn.Any()) << "a blank screen cleared again";

  screen.SetPaletteEntry(4, Rgb6{1, 2, 3});
  EXPECT_TRUE(screen.Changes().palette);
  EXPECT_FALSE(screen.Changes().drawn.Any());
  screen.ForgetChanges();

  Palette6 other = DefaultVgaPalette();
  other[255] = Rgb6{9, 9, 9};
  screen.LoadPalette(other);
  EXPECT_TRUE(screen.Changes().palette);
}

TEST(Drawing, AScreenWithoutAChangeRecordDrawsTheSameAndRecordsNothing) {
  Screen recorded;
  Screen unrecorded(ChangeRecord::kNone);
  for (Screen* screen : {&recorded, &unrecorded}) {
    screen->Line(0, 0, 20, 20, 3);
    screen->PrintText(3, 3, "AB", 15);
    screen->Memory()[7] = 1;
    screen->SetPaletteEntry(4, Rgb6{1, 2, 3});
  }
  EXPECT_TRUE(std::ranges::equal(recorded.Memory(), unrecorded.Memory()));
  EXPECT_EQ(recorded.Palette(), unrecorded.Palette());
  EXPECT_EQ(unrecorded.Changes().drawn, DrawnArea{});
  EXPECT_FALSE(unrecorded.Changes().palette);
  unrecorded.Clear();
  EXPECT_EQ(unrecorded.Pixel(7, 0), 0);
  EXPECT_FALSE(unrecorded.Changes().drawn.Any());
}

TEST(Drawing, ACopyHoldsPixelsOfItsOwn) {
  Screen screen;
  EXPECT_TRUE(std::ranges::all_of(std::as_const(screen).Memory(), [](int v) { return v == 0; }));
  screen.SetPixel(5, 5, 9);
  Screen copy = screen;
  copy.SetPixel(5, 5, 2);
  EXPECT_EQ(screen.Pixel(5, 5), 9);
  EXPECT_EQ(copy.Pixel(5, 5), 2);
  screen = copy;
  EXPECT_EQ(screen.Pixel(5, 5), 2);
  copy.SetPixel(5, 5, 1);
  EXPECT_EQ(screen.Pixel(5, 5), 2);
}

}  // namespace
}  // namespace pc
