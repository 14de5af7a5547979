// A started editor whose menus are driven by queued keys, and the screen
// they leave while they wait.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "editor_fixture.h"
#include "pc/keys.h"

namespace mozaiq::testing {

class MapMenuTest : public EditorTest {
 protected:
  void Queue(const std::vector<std::string>& keys) {
    for (const auto& key : keys) {
      pc.keys.push_back(key);
    }
  }
  void Type(std::string_view text) {
    for (const char c : text) {
      pc.keys.emplace_back(1, c);
    }
  }
  // The menu key, the keys queued so far, then "e" leaves the menu.
  void RunMenuWithQueuedKeys(const std::string& menu) {
    pc.keys.push_front(menu);
    pc.keys.push_back("e");
    ASSERT_TRUE(Pass());
    ASSERT_TRUE(pc.keys.empty());
  }
  void CoreValue(std::string_view entry) {
    Queue({"1"});
    Type(entry);
    Queue({pc::keys::kEnter});
    RunMenuWithQueuedKeys("m");
  }
  void Dimensions(std::string_view width, std::string_view height) {
    Queue({"2"});
    Type(width);
    Queue({pc::keys::kEnter});
    Type(height);
    Queue({pc::keys::kEnter});
    RunMenuWithQueuedKeys("m");
  }
};

// The screen while the menu waits for the key after `keys`: reading past
// the queued keys stops the menu there.
class MenuScreenTest : public MapMenuTest {
 protected:
  void StopIn(const std::vector<std::string>& keys) {
    Queue(keys);
    pc.reads_left = 0;
    EXPECT_THROW(Pass(), std::runtime_error);
    pc.reads_left = 1000;
  }
  // A line of the panel: its text and that it is drawn in `colour`.
  void ExpectLine(int row, int column, const std::string& text, int colour) {
    const int length = static_cast<int>(text.size());
    EXPECT_EQ(TextAt(row, column, length), text) << "row " << row;
    EXPECT_TRUE(InColour(row, column, length, colour)) << text;
  }
  bool InColour(int row, int column, int length, int colour) {
    for (int x = 8 * (column - 1); x < 8 * (column - 1 + length); ++x) {
      for (int y = 8 * (row - 1); y < 8 * row; ++y) {
        if (Px(x, y) != 0 && Px(x, y) != colour) {
          return false;
        }
      }
    }
    return true;
  }
};

}  // namespace mozaiq::testing
