// A started editor over a FakePc, and helpers that drive main-loop passes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fake_pc.h"
#include "pc/keys.h"
#include "shell/editor_state.h"
#include "shell/main_loop.h"
#include "shell/startup.h"
#include "tiles_and_map/tile_set.h"

namespace mozaiq::testing {

class EditorTest : public ::testing::Test {
 protected:
  // Starts the editor with the pointer at (x, y); the key Enter begins.
  void Start(std::string_view command_line = "", int x = 0, int y = 0) {
    pc.keys.push_back(pc::keys::kEnter);
    pc.x = x;
    pc.y = y;
    StartUp(state, pc, command_line);
  }
  void SetUp() override { Start(); }

  // One pass with the mouse at (x, y) and the given buttons and key.
  bool Pass(std::string key = "") {
    if (!key.empty()) {
      pc.keys.push_back(key);
    }
    return MainLoopPass(state, pc);
  }
  void MoveTo(int x, int y) {
    pc.x = x;
    pc.y = y;
    Pass();
  }
  void Click(int x, int y, bool right = false) {
    pc.x = x;
    pc.y = y;
    (right ? pc.right : pc.left) = true;
    Pass();
    (right ? pc.right : pc.left) = false;
    Pass();
  }
  // Runs a key with the pointer at (x, y).
  void KeyAt(int x, int y, std::string key) {
    MoveTo(x, y);
    Pass(std::move(key));
  }

  int Px(int x, int y) { return pc.screen.Pixel(x, y); }
  // The colour a tile pixel shows in the tile set area.
  int TilePx(int t, int c, int r) {
    const Point o = TileOrigin(t);
    return Px(o.x + c, o.y + r);
  }
  // Text printed at a text row and column, read back from the font.
  std::string TextAt(int row, int column, int length);

  void SetTilePixel(int t, int c, int r, int shade) {
    state.TileSet[t][r][c] = static_cast<Shade>(shade);
    ShowTiles(state, pc, t, 1);
  }

  FakePc pc;
  EditorState state;
};

// The screen position of map view cell (c, r).
inline Point ViewCell(int c, int r) {
  return {148 + 8 * c, 4 + 8 * r};
}

}  // namespace mozaiq::testing
