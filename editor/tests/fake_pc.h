// A PcAdapter over an in-memory screen: keys from a queue, a mouse the test
// moves, console text collected in a string.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>

#include "shell/pc_adapter.h"

namespace mozaiq::testing {

class FakePc final : public PcAdapter {
 public:
  void ClearText() override { console += "<clear>"; }
  void Print(std::string_view text) override { console += text; }
  void PrintLine(std::string_view text) override {
    console += text;
    console += '\n';
  }
  void SetTextCursor(int row, int column) override {
    console += "<at " + std::to_string(row) + "," + std::to_string(column) + ">";
  }
  bool ConsoleIsTerminal() const override { return terminal; }

  void SetGraphicsMode() override {
    screen.Clear();
    screen.LoadPalette(pc::DefaultVgaPalette());
  }
  void CheckDisplay() override {}
  pc::Screen& Display() override { return screen; }
  void SetWindowTitle(std::string_view text) override { title = text; }

  // Each read takes the next queued key; an empty queue gives "" until
  // `reads_left` runs out, which stops a loop that would wait for ever.
  std::string ReadKeyNoWait() override {
    if (keys.empty()) {
      if (--reads_left < 0) {
        throw std::runtime_error("no key left");
      }
      return "";
    }
    std::string key = keys.front();
    keys.pop_front();
    return key;
  }
  void MouseCall(pc::MouseRegisters& registers) override {
    switch (registers.ax) {
      case 0:
        registers.ax = mouse_present ? 65535 : 0;
        break;
      case 3:
        registers.bx = static_cast<std::uint16_t>((left ? 1 : 0) | (right ? 2 : 0));
        registers.cx = static_cast<std::uint16_t>(x);
        registers.dx = static_cast<std::uint16_t>(y);
        break;
      default:
        break;
    }
  }

  bool Scripted() const override { return scripted; }
  std::uint64_t Milliseconds() const override { return milliseconds; }
  void NextChangeAt(std::uint64_t at) override { next_change = at; }

  pc::Screen screen;
  std::deque<std::string> keys;
  int reads_left = 1000;
  bool mouse_present = true;
  bool terminal = false;
  bool scripted = true;  // false: the blink counts milliseconds
  bool left = false;
  bool right = false;
  int x = 0;
  int y = 0;
  std::string console;
  std::uint64_t milliseconds = 0;
  std::uint64_t next_change = 0;  // the last NextChangeAt
  std::string title;
};

}  // namespace mozaiq::testing
