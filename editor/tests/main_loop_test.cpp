#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <vector>

#include "editor_fixture.h"
#include "pc/keys.h"
#include "shell/screen_layout.h"

namespace mozaiq::testing {
namespace {

class MainLoopTest : public EditorTest {
 protected:
  // The box lies one pixel outside the 8 x 8 tile, so its opposite corners are at -1 and +8.
  bool BoxShown(int tile) {
    const Point o = TileOrigin(tile);
    return state.BoxX == o.x - 1 && state.BoxY == o.y - 1 && Px(o.x - 1, o.y - 1) == kHighlight &&
           Px(o.x + 8, o.y + 8) == kHighlight;
  }
};

TEST_F(MainLoopTest, EscapeEndsAndMenusClosedWithEscapeDoNot) {
  pc.x = 200;
  pc.y = 60;
  for (const char* menu : {"f", "m"}) {
    pc.keys.push_back(menu);
    // Both keys are queued before one pass, so the menu must take the Esc itself; the empty queue
    // confirms it.
    pc.keys.push_back(pc::keys::kEsc);
    EXPECT_TRUE(Pass()) << menu;
    EXPECT_TRUE(pc.keys.empty()) << menu;
    EXPECT_EQ(TextAt(20, 20, 12), "X-POS:000000") << menu;  // the map view is back
  }
  EXPECT_FALSE(Pass(pc::keys::kEsc));
}

TEST_F(MainLoopTest, BlinkShowsTheBoxForTheSecondHalfOfEachPeriod) {
  // Each idle pass uses up a read, and the default 1000 would run out and throw.
  pc.reads_left = 10000;
  for (int pass = 1; pass < 1500; ++pass) {
    Pass();
  }
  EXPECT_FALSE(BoxShown(0));
  Pass();
  EXPECT_EQ(state.BlinkCounter, 1500);
  EXPECT_TRUE(BoxShown(0));
  for (int pass = 1501; pass < 3000; ++pass) {
    Pass();
  }
  EXPECT_TRUE(BoxShown(0));
  Pass();
  EXPECT_EQ(state.BlinkCounter, 0);
  EXPECT_FALSE(BoxShown(0));
  EXPECT_EQ(Px(5, 65), kFrame);

  for (int pass = 0; pass < 1600; ++pass) {
    Pass();
  }
  ASSERT_TRUE(BoxShown(0));
  Pass("h");
  EXPECT_FALSE(BoxShown(0));
  EXPECT_EQ(state.BlinkCounter, 0);
}

TEST_F(MainLoopTest, PaintingRestartsTheHiddenHalf) {
  pc.reads_left = 10000;
  for (int pass = 0; pass < 1600; ++pass) {
    Pass();
  }
  ASSERT_TRUE(BoxShown(0));
  Click(20, 20);
  EXPECT_FALSE(BoxShown(0));
  // Not exactly 0, since Click runs a second pass after the press.
  EXPECT_LT(state.BlinkCounter, 1500);
}

TEST_F(MainLoopTest, InAWindowEachPassNamesTheTimeOfTheNextBlinkUpdate) {
  pc.scripted = false;
  state.BlinkCounter = 0;
  state.BlinkClock = 1000;
  // Three counts a millisecond: the box shows 500 ms after a reset and hides
  // 500 ms later.
  const std::vector<std::tuple<std::uint64_t, int, std::uint64_t>> passes = {
      {1100, 300, 1500}, {1101, 303, 1500}, {1500, 1500, 2000}, {1999, 2997, 2000}, {2000, 0, 2500},
  };
  for (const auto& [now, counter, next] : passes) {
    pc.milliseconds = now;
    Pass();
    EXPECT_EQ(state.BlinkCounter, counter) << now;
    EXPECT_EQ(pc.next_change, next) << now;
  }
  EXPECT_FALSE(BoxShown(0));
  pc.milliseconds = 2100;
  Pass();
  state.BlinkCounter = 2999;  // as painting leaves it
  Pass();
  EXPECT_EQ(pc.next_change, 2100 + 500u) << "the hidden half starts at once";
}

TEST_F(MainLoopTest, BothButtonsInOnePassRunBothPresses) {
  pc.x = 20;
  pc.y = 20;
  pc.left = pc.right = true;
  Pass();
  // The left press paints shade 3, the right press the same cell with shade
  // 0, because the button change clears LastCanvasCell.
  EXPECT_EQ(state.TileSet[0][2][2], 0);
  EXPECT_EQ(state.LastButton, Button::Right);
}

TEST_F(MainLoopTest, ExtendedKeysAndLettersAreCaseSensitive) {
  // A lone corner pixel would move under a mirror or a turn.
  SetTilePixel(0, 7, 0, 3);
  Pass("r");  // no row
  Pass("y");
  EXPECT_EQ(state.TileSet[0][0][7], 3);
  Pass(pc::keys::Extended(200));
  // A one-character string holding a zero byte; an empty string would queue no key.
  Pass(std::string(1, '\0'));
  EXPECT_EQ(state.TileSet[0][0][7], 3);
}

}  // namespace
}  // namespace mozaiq::testing
