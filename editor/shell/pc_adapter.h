// The PC operations MOZAIQ uses: text console, display modes, palette, the
// drawing primitives on the 320x200 screen, keyboard and mouse driver.
// Every editor operation reaches the platform through one PcAdapter that
// main owns and passes along; tests use their own adapter over a Screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "pc/machine.h"
#include "pc/screen.h"

namespace mozaiq {

class PcAdapter {
 public:
  virtual ~PcAdapter() = default;

  // Text console.
  virtual void ClearText() = 0;
  virtual void Print(std::string_view text) = 0;      // without a line break
  virtual void PrintLine(std::string_view text) = 0;  // with a line break
  virtual void SetTextCursor(int row, int column) = 0;
  // Whether the console output is a terminal, where the cursor can be placed.
  virtual bool ConsoleIsTerminal() const = 0;

  // Graphics mode: 320x200, 256 colours, cleared to index 0.
  virtual void SetGraphicsMode() = 0;
  // Ends the program when graphics mode could not be set, before it is.
  virtual void CheckDisplay() = 0;
  virtual pc::Screen& Display() = 0;
  // The window's caption; adapters without a window ignore it.
  virtual void SetWindowTitle(std::string_view /*title*/) {}

  // Keyboard without waiting: "", one character, or NUL and a scan code.
  virtual std::string ReadKeyNoWait() = 0;
  // One mouse driver request: 0 reset, 1 show pointer, 3 buttons and position.
  virtual void MouseCall(pc::MouseRegisters& registers) = 0;

  // Scripted runs count the blink in passes, windows in time.
  virtual bool Scripted() const = 0;
  virtual std::uint64_t Milliseconds() const = 0;
  // When the editor next changes the screen on its own, on the Milliseconds
  // clock: until then the next key read without a key may wait for input.
  // pc::Machine::kNoChange: only input changes anything.
  virtual void NextChangeAt(std::uint64_t milliseconds) = 0;

  // Drawing on the graphics screen.
  void SetPaletteEntry(int index, int red, int green, int blue);
  void ClearScreen() { Display().Clear(); }
  void Line(int x1, int y1, int x2, int y2, int index);
  std::uint8_t Pixel(int x, int y) { return Display().Pixel(x, y); }
  void FloodFill(int x, int y, int fill, int border);
  // The inclusive rectangle (x1, y1)-(x2, y2).
  pc::Block SaveBlock(int x1, int y1, int x2, int y2) {
    return Display().SaveBlock(x1, y1, x2, y2);
  }
  void PutBlock(int x, int y, const pc::Block& block);
  void OrBlock(int x, int y, const pc::Block& block) {
    Display().PutBlock(x, y, block, pc::PutMode::Or);
  }

  // Text in 8x8 cells at a text row and column (from 1) in the text colour.
  void SetTextColour(int colour) { text_colour_ = static_cast<std::uint8_t>(colour); }
  int TextColour() const { return text_colour_; }
  void PrintText(int row, int column, std::string_view text);

 private:
  std::uint8_t text_colour_ = 15;
};

std::unique_ptr<PcAdapter> MakeMachineAdapter(pc::Machine& machine);

}  // namespace mozaiq
