// An in-memory PC for the tests: canvas, display palette, a queue of keys
// and the printed lines.
#pragma once

#include <array>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc_adapter.h"

namespace quadtone::testing {

class FakePc : public PcAdapter {
 public:
  explicit FakePc(std::vector<std::string> keys = {}) : keys_(keys.begin(), keys.end()) {}

  void PrintLine(std::string_view text) override { lines.emplace_back(text); }
  void SetCursorShape(int start_line, int end_line) override {
    cursor_shape = {start_line, end_line};
  }
  void SetGraphicsMode() override {
    graphics = true;
    canvas.fill(0);
  }
  void SetTextMode() override { graphics = false; }
  quadtone::Canvas Canvas() override { return canvas; }
  void SetPaletteEntry(int index, pc::Rgb6 colour) override { display_palette[index] = colour; }
  void WaitForRetrace() override {
    ++frames;
    corner_at_retrace.push_back(canvas[0]);
  }
  // A key becomes ready at the frame given with AddKeyAtFrame, or at once.
  bool KeyPressed() override { return !keys_.empty() && frames >= ready_at_frame_; }
  std::string ReadKey() override {
    if (keys_.empty()) {
      throw std::runtime_error("no key left");
    }
    std::string key = keys_.front();
    keys_.pop_front();
    ++keys_read;
    return key;
  }

  void AddKey(std::string key) { keys_.push_back(std::move(key)); }
  void HoldKeysUntilFrame(int frame) { ready_at_frame_ = frame; }
  std::size_t KeysLeft() const { return keys_.size(); }

  std::array<std::uint8_t, kCanvasSize> canvas{};
  pc::Palette6 display_palette{};
  std::vector<std::string> lines;
  std::pair<int, int> cursor_shape{};
  bool graphics = false;
  int frames = 0;
  std::vector<std::uint8_t> corner_at_retrace;  // canvas[0] at each frame
  int keys_read = 0;

 private:
  std::deque<std::string> keys_;
  int ready_at_frame_ = 0;
};

}  // namespace quadtone::testing
