// The map menu over an in-memory PC: the core value, the map dimensions and
// the menu itself.
#include <gtest/gtest.h>

#include <array>

#include "files_and_menus/menu.h"
#include "menu_fixture.h"
#include "pc/keys.h"
#include "tiles_and_map/map_view.h"

namespace mozaiq {
namespace {

using testing::MapMenuTest;
using testing::MenuScreenTest;

struct CoreCase {
  const char* entry;
  std::array<int, 4> cells;  // from 0, 1, 254, 255
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CoreCase.
void PrintTo(const CoreCase& c, std::ostream* os) {
  *os << '"' << c.entry << '"';
}

class CoreValueTest : public MapMenuTest, public ::testing::WithParamInterface<CoreCase> {};

// Cell 1024 is the first one past 32 x 32 = 1024 cells, so a loop that ran one cell too far would
// alter its 7.
TEST_P(CoreValueTest, AddsTheNumberToEveryCell) {
  const std::array<std::uint8_t, 4> before = {0, 1, 254, 255};
  std::copy(before.begin(), before.end(), state.MapCells.begin());
  state.MapCells[1024] = 7;  // beyond the 32 x 32 map
  CoreValue(GetParam().entry);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(state.MapCells[i], GetParam().cells[i]) << '"' << GetParam().entry << "\" cell " << i;
  }
  EXPECT_EQ(state.MapCells[1024], 7);
}

// The sum is rounded to even before it wraps, and it wraps by 255, not 256. With "1.5", cell 254
// gives 255.5, rounds to 256 and becomes 1. With "-1.5", cell 0 gives -1.5, rounds to -2 and
// becomes 253. Entries of 256 and -256 change nothing, while 255 still turns 0 into 255.
INSTANTIATE_TEST_SUITE_P(
    Entries, CoreValueTest,
    ::testing::Values(CoreCase{"255", {255, 1, 254, 255}}, CoreCase{"256", {0, 1, 254, 255}},
                      CoreCase{"-256", {0, 1, 254, 255}}, CoreCase{"-255", {0, 1, 254, 0}},
                      CoreCase{"-1", {254, 0, 253, 254}}, CoreCase{"0.5", {0, 2, 254, 1}},
                      CoreCase{"1.5", {2, 2, 1, 1}}, CoreCase{"2.5", {2, 4, 1, 3}},
                      CoreCase{"-0.5", {0, 0, 254, 254}}, CoreCase{"-1.5", {253, 0, 252, 254}},
                      CoreCase{"&H10", {16, 17, 15, 16}}, CoreCase{"0", {0, 1, 254, 255}},
                      CoreCase{"", {0, 1, 254, 255}}, CoreCase{"ab", {0, 1, 254, 255}}));

// Each step enters a width and a height; blank or non-positive entries keep
// the pending value of the step before.
struct DimsStep {
  const char* width;
  const char* height;
  int mapWidth;
  int mapHeight;
};

// The steps share one editor, so their order matters: "64" alone gives 129 x 64 because the
// refused 129 is still pending. The first step gives 0 x 0, which shows that the pending pair does
// not start from the current map size.
TEST_F(MapMenuTest, DimensionsKeepPendingValuesAndFitTheMapMemory) {
  const DimsStep steps[] = {
      {"", "", 0, 0},            // nothing pending yet
      {"128", "128", 128, 128},  // 16384 cells fit
      {"129", "", 128, 128},     // 129 x 128 does not
      {"", "64", 129, 64},       // the refused 129 stayed pending
      {"-1", "0.5", 129, 0},     // below 1 but above 0 gives 0
      {"1.5", "&H10", 1, 16},    // whole parts, hexadecimal
      {"abc", "0", 1, 16},       // no number and 0 keep both
      {"16384", "1", 16384, 1},  // one long row
      {"255", "256", 16384, 1},  // 65280 cells do not fit
  };
  for (const DimsStep& step : steps) {
    // Nonzero scroll values make a reset visible; they are checked just for steps that change the
    // size.
    state.MapScrollX = 3;
    state.MapScrollY = 4;
    // This has to be read before the dialog runs, which overwrites the old size.
    const bool changes = state.MapWidth != step.mapWidth || state.MapHeight != step.mapHeight;
    Dimensions(step.width, step.height);
    EXPECT_EQ(state.MapWidth, step.mapWidth) << step.width << " x " << step.height;
    EXPECT_EQ(state.MapHeight, step.mapHeight) << step.width << " x " << step.height;
    if (changes) {
      EXPECT_EQ(state.MapScrollX, 0) << step.width << " x " << step.height;
      EXPECT_EQ(state.MapScrollY, 0) << step.width << " x " << step.height;
    }
  }
}

// One pass reads m, 2, 16, Esc, 8, Esc, 1, -1, Esc, e. Esc after the width moves on to the height,
// and the menu stays open between the two commands.
TEST_F(MapMenuTest, EscEndsAnEntryAndWhatWasTypedCounts) {
  Queue({"2"});
  Type("16");
  Queue({pc::keys::kEsc});
  Type("8");
  Queue({pc::keys::kEsc, "1"});
  Type("-1");
  Queue({pc::keys::kEsc});
  state.MapCells[0] = 5;
  RunMenuWithQueuedKeys("m");
  EXPECT_EQ(state.MapWidth, 16);
  EXPECT_EQ(state.MapHeight, 8);
  EXPECT_EQ(state.MapCells[0], 4);
}

// A new width moves no cell in memory. Index 16 was column 16 of row 0 and is now column 0 of row
// 1, still holding 17.
TEST_F(MapMenuTest, NarrowerMapReadsTheSameCells) {
  for (int i = 0; i < 32; ++i) {
    state.MapCells[i] = static_cast<std::uint8_t>(i + 1);
  }
  Dimensions("16", "32");
  EXPECT_EQ(state.MapWidth, 16);
  EXPECT_EQ(state.MapHeight, 32);
  // The old row 0 now shows as view rows 0 and 1.
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(MapCellAt(state, 16 + c), c + 17);
  }
}

TEST_F(MenuScreenTest, MapMenuLinesOverAClearedPanel) {
  StopIn({"m", "3", "x"});
  const std::pair<int, std::string> lines[] = {
      {2, "1. Add Core Value"}, {4, "2. Change Map Dims "}, {6, "3. Goto X,Y"}, {16, "E)xit"}};
  for (const auto& [row, text] : lines) {
    ExpectLine(row, MenuColumn, text, 7);
  }
  EXPECT_EQ(TextAt(8, MenuColumn, 19), std::string(19, ' '));
}

// The capital E must leave the menu waiting, since StopIn expects a read past the queued keys; the
// other tests leave with "e".
TEST_F(MenuScreenTest, FileMenuLines) {
  StopIn({"f", "E"});
  const std::pair<int, std::string> lines[] = {
      {2, "1. Load Tile Binary"}, {4, "2. Save Tile Binary"},
      {6, "3. Save Tile TASM69"}, {8, "4. File Directory"},
      {10, "5. Load Map Binary"}, {12, "6. Save Map Binary"},
      {14, "7. Save Map TASM69"}, {16, "E)xit"}};
  for (const auto& [row, text] : lines) {
    ExpectLine(row, MenuColumn, text, 7);
  }
}

// Enter closes the width entry, so the screen is caught while the height is awaited.
TEST_F(MenuScreenTest, DialogsTitleLabelAndField) {
  StopIn({"m", "2", "1", "2", pc::keys::kEnter});
  EXPECT_EQ(TextAt(2, 20, 17), "Map Width/Height:");
  EXPECT_EQ(TextAt(4, 20, 15), "WIDTH :12      ");
  EXPECT_TRUE(InColour(4, 20, 7, 7));
  // The label takes columns 20 to 26 and the eight-cell field starts at 27. Blank cells pass
  // because InColour skips pixels of 0.
  EXPECT_TRUE(InColour(4, 27, 8, 15));
  EXPECT_EQ(TextAt(6, 20, 7), "HEIGHT:");
  EXPECT_TRUE(InColour(6, 20, 7, 7));
}

TEST_F(MenuScreenTest, CoreValueDialog) {
  StopIn({"m", "1", "-"});
  EXPECT_EQ(TextAt(2, 20, 12), "Change Core:");
  EXPECT_EQ(TextAt(4, 20, 7), "(+/-):-");
  EXPECT_TRUE(InColour(4, 20, 6, 7));
  EXPECT_TRUE(InColour(4, 26, 4, 15));
}

}  // namespace
}  // namespace mozaiq
