#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "shell/screen_layout.h"

namespace mozaiq::testing {
namespace {

// Numbers printed where the pointer stands stay right once it moves away.
class TextUnderThePointerTest : public EditorTest {
 protected:
  void SetUp() override { Start("", 250, 190); }
};

TEST_F(TextUnderThePointerTest, TileNumber) {
  MoveTo(102, 6);  // over the last digit of the tile number
  Pass("=");
  MoveTo(250, 190);
  EXPECT_EQ(TextAt(2, 12, 3), "001");
}

TEST_F(TextUnderThePointerTest, HoverReadout) {
  MoveTo(288, 140);  // map column 17, row 17
  MoveTo(296, 148);  // column 18, row 18: the pointer covers the column's last digit
  MoveTo(296, 146);  // only the row changes
  MoveTo(250, 190);
  EXPECT_EQ(TextAt(20, 33, 6), "000018");
  EXPECT_EQ(TextAt(21, 33, 6), "000017");
}

}  // namespace
}  // namespace mozaiq::testing
