/*
 * Runs the editor's start-up against a fake PC and checks what it leaves behind: the state, the
 * console transcript, the palette and the pointer sprite. The command line passes through
 * RequestedMapMemory, which just reads a number; StartUp then turns that into a usable map size.
 * Tests either go through the fixture's Start or call StartUp themselves when they need their own
 * keys, mouse or PC.
 */
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "pc/keys.h"
#include "shell/screen_layout.h"
#include "tiles_and_map/map_view.h"

namespace mozaiq::testing {
namespace {

// Fractions and negative numbers come back unchanged here; cutting and replacing them is left to
// StartUp, as CommandLineSizes shows.
TEST(RequestedMapMemory, ReadsTheLeadingNumber) {
  struct Case {
    const char* line;
    double expected;
  };
  for (const Case& c : {Case{"", 0}, Case{"100", 100}, Case{"100.9", 100.9}, Case{"  42 x", 42},
                        Case{"-5", -5}, Case{"abc", 0}, Case{".5", 0.5}, Case{"7abc", 7}}) {
    EXPECT_DOUBLE_EQ(RequestedMapMemory(c.line), c.expected) << c.line;
  }
}

class StartUpTest : public EditorTest {
 protected:
  void SetUp() override {}
};

TEST_F(StartUpTest, DefaultStateAfterStartUp) {
  Start();
  EXPECT_EQ(state.MapMemorySize, 16384);
  // The vector holds one cell more than the memory size, so index 16384 is still valid.
  ASSERT_EQ(state.MapCells.size(), 16385u);
  EXPECT_EQ(std::count(state.MapCells.begin(), state.MapCells.end(), 0), 16385);
  EXPECT_EQ(state.MapWidth, 32);
  EXPECT_EQ(state.MapHeight, 32);
  EXPECT_EQ(state.SelectedTile, 0);
  EXPECT_EQ(state.LeftShade, 3);
  EXPECT_EQ(state.RightShade, 0);
  EXPECT_FALSE(state.TileClipboard.has_value());
  EXPECT_EQ(state.LastCanvasCell, kNoCanvasCell);
  EXPECT_EQ(state.BlinkCounter, 0);
  for (const Tile& tile : state.TileSet) {
    for (const auto& row : tile) {
      for (Shade s : row) {
        ASSERT_EQ(s, 0);
      }
    }
  }
}

// The fake console records clears and cursor moves as tags. The count goes to column 25 because
// "Allocating Map Memory..." is 24 characters long.
TEST_F(StartUpTest, TranscriptOnANonTerminalShowsOnlyTheLastCount) {
  Start();
  EXPECT_EQ(pc.console,
            "<clear>MOZAIQ v0.09\n\nInitializing...\nMouse found and initialized\n"
            "Allocating Map Memory...<at 5,25> 16384\n\nPress Any Key to Begin.\n<clear>");
}

// The counter steps by 1024 and then shows the exact size: 0, 1024, 2048, 2050. A missing mouse
// does not stop the start-up.
TEST_F(StartUpTest, TerminalCounterOverwritesInPlaceAndEndsOnTheLastCount) {
  pc.terminal = true;
  pc.mouse_present = false;
  Start("2050");
  EXPECT_NE(pc.console.find("Mouse not found\nAllocating Map Memory...<at 5,25> 0<at 5,25> 1024"
                            "<at 5,25> 2048<at 5,25> 2050\n\n"),
            std::string::npos)
      << pc.console;
}

// The fraction is dropped before the limit is tested, so 64738.7 is accepted without a message
// while 64739 is cut to 64738 with one. Requests of 0 or less get the default of 16384.
TEST_F(StartUpTest, CommandLineSizes) {
  struct Case {
    const char* line;
    std::int32_t size;
    bool too_large;
  };
  for (const Case& c :
       {Case{"64738", 64738, false}, Case{"64738.7", 64738, false}, Case{"64739", 64738, true},
        Case{"999999999999", 64738, true}, Case{"100.9", 100, false}, Case{"0", 16384, false},
        Case{"-3", 16384, false}}) {
    // A new PC for each case keeps an earlier transcript from satisfying the searches below.
    FakePc fresh;
    EditorState fresh_state;
    // Ends the wait at "Press Any Key to Begin."
    fresh.keys.push_back(pc::keys::kEnter);
    StartUp(fresh_state, fresh, c.line);
    EXPECT_EQ(fresh_state.MapMemorySize, c.size) << c.line;
    EXPECT_EQ(fresh_state.MapCells.size(), static_cast<std::size_t>(c.size) + 1) << c.line;
    const bool message =
        fresh.console.find("Memory request too large...  Defaulting to 64738!\n") !=
        std::string::npos;
    EXPECT_EQ(message, c.too_large) << c.line;
    EXPECT_NE(fresh.console.find(" " + std::to_string(c.size) + "\n\nPress Any Key to Begin.\n"),
              std::string::npos)
        << c.line;
  }
}

// No key is queued here, so the held button alone has to end the wait.
TEST_F(StartUpTest, BeginsOnTheLeftButtonToo) {
  pc.left = true;
  pc.x = 200;
  pc.y = 100;
  StartUp(state, pc, "");
  EXPECT_EQ(state.PointerX, 200);
}

// Entries 16 to 19 are the four shades, and entry 0 gets the same colour as entry 20. The loop
// samples entries that must keep their defaults, among them 9 and 15, which the pointer uses, and
// 23, just after the changed range.
TEST_F(StartUpTest, PaletteRolesAndDefaults) {
  Start();
  const pc::Palette6& palette = pc.screen.Palette();
  EXPECT_EQ(palette[16], (pc::Rgb6{49, 49, 44}));
  EXPECT_EQ(palette[17], (pc::Rgb6{38, 36, 36}));
  EXPECT_EQ(palette[18], (pc::Rgb6{24, 27, 28}));
  EXPECT_EQ(palette[19], (pc::Rgb6{17, 16, 18}));
  EXPECT_EQ(palette[20], (pc::Rgb6{0, 15, 28}));
  EXPECT_EQ(palette[21], (pc::Rgb6{60, 50, 60}));
  EXPECT_EQ(palette[22], (pc::Rgb6{0, 25, 35}));
  EXPECT_EQ(palette[0], (pc::Rgb6{0, 15, 28}));
  for (int i : {7, 9, 15, 1, 23, 255}) {
    EXPECT_EQ(palette[i], pc::DefaultVgaPalette()[i]) << i;
  }
}

TEST_F(StartUpTest, PointerSpriteIsTheArrowWithItsShadow) {
  Start();
  const char* rows[] = {"FFFFFF...", "FFFFF99..", "FFFF99...", "FFFFF....", "FF9FFF...",
                        "F99.FFF..", ".9...FFF.", "......FF9", ".......99"};
  ASSERT_EQ(state.PointerSprite.width, 9);
  ASSERT_EQ(state.PointerSprite.height, 9);
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      const int expected = rows[y][x] == 'F' ? 15 : rows[y][x] == '9' ? 9 : 0;
      EXPECT_EQ(state.PointerSprite.pixels[y * 9 + x], expected) << x << "," << y;
    }
  }
  EXPECT_EQ(state.OutsideBlock.pixels, std::vector<std::uint8_t>(64, kFrame));
}

// Ten cells of memory are far fewer than the view shows: at a map width of 32, view cell (19, 17)
// is index 17 * 32 + 19 = 563. Reads there must give tile 0, and a key or a click there must not
// grow the vector.
TEST_F(StartUpTest, SmallMapMemoryShowsTileZeroBeyondItsEnd) {
  Start("10");
  EXPECT_EQ(state.MapCells.size(), 11u);
  // Marks the corner of tile 0, so that it can be told from the blank tile 1.
  SetTilePixel(0, 0, 0, 3);
  state.MapCells[3] = 1;
  RedrawMapView(state, pc);
  EXPECT_EQ(Px(ViewCell(3, 0).x, 4), kShadeBase);                         // tile 1
  EXPECT_EQ(Px(ViewCell(19, 17).x, ViewCell(19, 17).y), kShadeBase + 3);  // tile 0, past the end
  KeyAt(ViewCell(19, 17).x + 2, ViewCell(19, 17).y + 2, "F");
  EXPECT_EQ(state.MapCells.size(), 11u);
  pc.left = true;
  MoveTo(ViewCell(18, 17).x + 2, ViewCell(18, 17).y + 2);
  EXPECT_EQ(state.MapCells.size(), 11u);
}

}  // namespace
}  // namespace mozaiq::testing
