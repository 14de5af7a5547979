/*
 * Compares the screen with an image painted here from the layout constants and the font, without
 * the editor's own drawing code. Rect, Outline and Text build that image in StartUpScreen, and the
 * first test checks it pixel by pixel. The other tests move the pointer and check how it mixes
 * with the pixels below, where it stops, and that it restores what it covered.
 */
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "editor_fixture.h"
#include "shell/screen_layout.h"

namespace mozaiq::testing {
namespace {

using Image = std::array<std::uint8_t, 320 * 200>;

// Both corners are included, and nothing is clipped: an x above 319 would land in the next row.
void Rect(Image& image, int x1, int y1, int x2, int y2, int index) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      image[y * 320 + x] = static_cast<std::uint8_t>(index);
    }
  }
}

void Outline(Image& image, int x1, int y1, int x2, int y2, int index) {
  Rect(image, x1, y1, x2, y1, index);
  Rect(image, x1, y2, x2, y2, index);
  Rect(image, x1, y1, x1, y2, index);
  Rect(image, x2, y1, x2, y2, index);
}

// Rows and columns count from 1, so row 2, column 12 starts at pixel (88, 8). Clear glyph bits
// write 0 over the whole cell, replacing the background index.
void Text(Image& image, int row, int column, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto& glyph = pc::FontGlyph(static_cast<unsigned char>(text[i]));
    const int x0 = 8 * (column - 1 + static_cast<int>(i));
    const int y0 = 8 * (row - 1);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        image[(y0 + y) * 320 + x0 + x] = ((glyph[y] >> (7 - x)) & 1) ? kTextColour : 0;
      }
    }
  }
}

// The editing screen right after start-up, drawn from the layout alone. The
// map view redraw at the end of start-up took the selection box off.
Image StartUpScreen(int pointer_x, int pointer_y) {
  Image image;
  image.fill(kBackground);
  Rect(image, 5, 3, 61, 59, kFrame);
  // Cells of 6 x 6 pixels stand 7 apart on the filled frame, so the pixels left between them form
  // the grid lines.
  for (int c = 0; c < 8; ++c) {
    for (int r = 0; r < 8; ++r) {
      Rect(image, 6 + 7 * c, 4 + 7 * r, 11 + 7 * c, 9 + 7 * r, kShadeBase);
    }
  }
  for (int s = 0; s < 4; ++s) {
    const int y0 = 4 + 14 * s;
    Rect(image, 67, y0, 72, y0 + 11, kShadeBase + s);
    Outline(image, 67, y0, 72, y0 + 11, kFrame);
    // The marker left of the boxes shows the left button's shade, 3 at start-up; the one on the
    // right shows the right button's, 0.
    Rect(image, 65, y0, 65, y0 + 11, s == 3 ? kHighlight : kBackground);
    Rect(image, 74, y0, 74, y0 + 11, s == 0 ? kHighlight : kBackground);
  }
  Rect(image, 6, 66, 133, 193, kShadeBase);
  Outline(image, 5, 65, 134, 194, kFrame);
  Rect(image, 148, 4, 307, 147, kShadeBase);
  Outline(image, 147, 3, 308, 148, kFrame);
  Text(image, 2, 12, "000");
  Text(image, 20, 20, "X-POS:000000");
  Text(image, 21, 20, "Y-POS:000000");
  Text(image, 22, 20, "MSIZE:001024");
  Text(image, 23, 20, "WIDTH:000032");
  Text(image, 24, 20, "HIGHT:000032");
  const char* sprite[] = {"FFFFFF...", "FFFFF99..", "FFFF99...", "FFFFF....", "FF9FFF...",
                          "F99.FFF..", ".9...FFF.", "......FF9", ".......99"};
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      const int value = sprite[y][x] == 'F' ? 15 : sprite[y][x] == '9' ? 9 : 0;
      // The sprite is ORed in, so it has to come last, and its 0 pixels leave the image as it is.
      image[(pointer_y + y) * 320 + pointer_x + x] |= static_cast<std::uint8_t>(value);
    }
  }
  return image;
}

class ScreenLayoutTest : public EditorTest {
 protected:
  // Left empty so that each test can call Start with its own pointer position.
  void SetUp() override {}
};

TEST_F(ScreenLayoutTest, EveryPixelOfTheStartUpScreen) {
  // The pointer over the canvas edge, the shade markers and the boxes.
  Start("", 60, 50);
  const Image expected = StartUpScreen(60, 50);
  int wrong = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      // Every difference is counted, but just the first ten are printed.
      if (Px(x, y) != expected[y * 320 + x] && ++wrong <= 10) {
        ADD_FAILURE() << "(" << x << ", " << y << "): " << Px(x, y) << " instead of "
                      << int{expected[y * 320 + x]};
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(ScreenLayoutTest, PointerOrsOverShadeThreeAndStopsAtTheCorner) {
  Start("", 150, 100);
  SetTilePixel(0, 0, 0, 3);
  state.MapCells[0] = 0;
  Pass("5");  // redraws the map view, whose cells now show shade 3 at their corner
  MoveTo(148, 4);
  // 15 | 19 is 31, a palette index of its own, not the pointer's 15.
  EXPECT_EQ(Px(148, 4), 15 | 19);
  MoveTo(155, 7);  // shadow pixel (1, 5) of the sprite on the corner of view cell (1, 1)
  EXPECT_EQ(Px(156, 12), 9 | 19);

  // The limit of 310 x 190 keeps the 10 x 10 saved background inside the 320 x 200 screen.
  MoveTo(400, 300);
  EXPECT_EQ(state.PointerX, 310);
  EXPECT_EQ(state.PointerY, 190);
  EXPECT_EQ(state.PointerBackground.width, 10);
  EXPECT_EQ(state.PointerBackground.height, 10);
  EXPECT_EQ(Px(310, 190), 15 | kBackground);
}

TEST_F(ScreenLayoutTest, PointerPassingOverTheSelectionBoxLeavesItIntact) {
  Start("", 100, 30);
  Pass("=");
  Pass("-");  // the refresh shows the box around tile 0
  ASSERT_EQ(Px(5, 65), kHighlight);
  // This 20 x 20 area holds the box corner at (5, 65) and both pointer positions that follow, so a
  // background saved or restored in the wrong order would show up in it.
  const pc::Block before = pc.screen.SaveBlock(0, 60, 19, 79);
  MoveTo(8, 70);
  MoveTo(3, 63);
  MoveTo(100, 30);
  EXPECT_EQ(pc.screen.SaveBlock(0, 60, 19, 79).pixels, before.pixels);
}

}  // namespace
}  // namespace mozaiq::testing
