// The PC operations QUADTONE uses: text console, display modes and memory,
// palette registers, retrace and keyboard.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "pc/screen.h"
#include "run_record.h"

namespace pc {
class Machine;
}

namespace quadtone {

class PcAdapter {
 public:
  virtual ~PcAdapter() = default;

  virtual void PrintLine(std::string_view text) = 0;
  virtual void SetCursorShape(int start_line, int end_line) = 0;

  // Graphics mode clears the canvas to index 0.
  virtual void SetGraphicsMode() = 0;
  virtual void SetTextMode() = 0;
  virtual quadtone::Canvas Canvas() = 0;
  virtual void SetPaletteEntry(int index, pc::Rgb6 colour) = 0;

  // One displayed frame.
  virtual void WaitForRetrace() = 0;
  // Whether a key is ready, without waiting.
  virtual bool KeyPressed() = 0;
  // Waits for a key: one character, or NUL and the scan code of an extended key.
  virtual std::string ReadKey() = 0;

  std::uint8_t GetPixel(int x, int y) { return Canvas()[y * kCanvasWidth + x]; }
  // A pixel, and the pixels x1 to x2 of row y, written where the screen
  // sees what they touch: a window sends only those cells.
  virtual void PutPixel(int x, int y, std::uint8_t value) {
    Canvas()[y * kCanvasWidth + x] = value;
  }
  virtual void FillRow(int y, int x1, int x2, std::uint8_t colour);
  // Every entry i from palette[i].
  virtual void LoadDisplayPalette(const pc::Palette6& palette);
};

std::unique_ptr<PcAdapter> MakeMachineAdapter(pc::Machine& machine);

}  // namespace quadtone
