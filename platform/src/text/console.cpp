#include "text/console.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace pc::detail {

namespace {

// Cursor scan lines as a BIOS takes them: bit 5 of the start line, or a start
// below the end, hides it; a start in the upper half of the cell is a block.
constexpr int kHiddenBit = 0x20;
constexpr int kBlockBelow = 5;

}  // namespace

Console::Console() : terminal_(isatty(STDOUT_FILENO) != 0) {}

void Console::Print(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  pending_ = true;
}

void Console::Clear() {
  Control("\x1b[2J\x1b[H");
}

void Console::SetCursor(int row, int column) {
  Control("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H");
}

void Console::SetCursorShape(int start_line, int end_line) {
  if ((start_line & kHiddenBit) != 0 || start_line > end_line) {
    Control("\x1b[?25l");
  } else if (start_line < kBlockBelow) {
    Control("\x1b[?25h\x1b[2 q");
  } else {
    Control("\x1b[?25h\x1b[4 q");
  }
}

void Console::Flush() {
  if (pending_) {
    std::fflush(stdout);
    pending_ = false;
  }
}

void Console::Control(std::string_view sequence) {
  if (terminal_) {
    Print(sequence);
  }
}

}  // namespace pc::detail
