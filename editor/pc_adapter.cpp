/*
 * Draws on the screen Display() returns and binds the abstract adapter to a pc::Machine. Straight
 * lines, blocks and text bypass the screen's own drawing calls: they clip to the screen, write
 * through Memory(), where a pixel is one byte and a row is kWidth bytes, and finish with
 * MarkChanged. Slanted lines, fills and palette entries are passed on to the screen, with their
 * colour values cut to eight bits.
 */
#include "pc_adapter.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace mozaiq {

namespace {

// Short rows copy faster in eight-byte steps than through a general memcpy.
void CopyRow(std::uint8_t* target, const std::uint8_t* source, int length) {
  int i = 0;
  // A length of 10 copies bytes 0 to 7 as one chunk and bytes 8 and 9 singly; zero or less copies
  // nothing.
  for (; i + 8 <= length; i += 8) {
    std::uint64_t chunk;
    // Going through a local with memcpy keeps this valid for rows that start at any address, which
    // a cast to a 64-bit pointer would not be.
    std::memcpy(&chunk, source + i, 8);
    std::memcpy(target + i, &chunk, 8);
  }
  for (; i < length; ++i) {
    target[i] = source[i];
  }
}

// For each glyph row byte, the eight pixels as bytes in memory order: 0xFF
// where the bit is set, bit 7 the leftmost pixel.
constexpr std::array<std::uint64_t, 256> MakeGlyphRowMasks() {
  std::array<std::uint64_t, 256> masks{};
  for (int bits = 0; bits < 256; ++bits) {
    for (int x = 0; x < 8; ++x) {
      if ((bits >> (7 - x)) & 1) {
        // Byte x counts from the low end of the word, so it lands on pixel x when a little-endian
        // machine stores it. Row byte 0xA0 has pixels 0 and 2 set and gives 0xFF00FF.
        masks[bits] |= std::uint64_t{0xFF} << (8 * x);
      }
    }
  }
  return masks;
}
constexpr std::array<std::uint64_t, 256> kGlyphRowMasks = MakeGlyphRowMasks();

// After writes straight into display memory: one pixel written again through
// SetPixel makes the screen count as changed, so that a window shows it.
void MarkChanged(pc::Screen& screen, int x, int y) {
  screen.SetPixel(x, y, screen.Pixel(x, y));
}

}  // namespace

void PcAdapter::SetPaletteEntry(int index, int red, int green, int blue) {
  Display().SetPaletteEntry(
      index, pc::Rgb6{static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                      static_cast<std::uint8_t>(blue)});
}

void PcAdapter::Line(int x1, int y1, int x2, int y2, int index) {
  pc::Screen& screen = Display();
  const auto colour = static_cast<std::uint8_t>(index);
  // A single point has equal ends and so counts as a straight line.
  if (y1 != y2 && x1 != x2) {
    screen.Line(x1, y1, x2, y2, colour);
    return;
  }
  // Straight lines, the editor's usual ones, go straight into display memory.
  const int left = std::max(std::min(x1, x2), 0);
  const int right = std::min(std::max(x1, x2), pc::Screen::kWidth - 1);
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), pc::Screen::kHeight - 1);
  // A line wholly off the screen ends up with crossed bounds: a horizontal one at y = -3 gives top
  // 0 and bottom -3.
  if (left > right || top > bottom) {
    return;
  }
  std::uint8_t* memory = screen.Memory().data();
  // One loop serves both directions: a horizontal line is one row of many bytes, a vertical line
  // many rows of one byte.
  for (int y = top; y <= bottom; ++y) {
    std::memset(memory + static_cast<std::size_t>(y) * pc::Screen::kWidth + left, colour,
                static_cast<std::size_t>(right - left + 1));
  }
  MarkChanged(screen, right, bottom);
}

void PcAdapter::FloodFill(int x, int y, int fill, int border) {
  Display().FloodFill(x, y, static_cast<std::uint8_t>(fill), static_cast<std::uint8_t>(border));
}

void PcAdapter::PutBlock(int x, int y, const pc::Block& block) {
  const int left = std::max(x, 0);
  // Right and bottom are one past the last pixel here, unlike the inclusive bounds in Line.
  const int right = std::min(x + block.width, pc::Screen::kWidth);
  const int top = std::max(y, 0);
  const int bottom = std::min(y + block.height, pc::Screen::kHeight);
  // Besides blocks wholly off the screen, this turns away a block holding fewer pixels than its
  // size claims, so the row copies cannot read past its data.
  if (left >= right || top >= bottom ||
      block.pixels.size() < static_cast<std::size_t>(block.width) * block.height) {
    return;
  }
  // Whole rows go straight into display memory.
  pc::Screen& screen = Display();
  std::uint8_t* memory = screen.Memory().data();
  for (int row = top; row < bottom; ++row) {
    // Skips the rows and columns cut off at the top and left. With x = -3 and width 10, each row
    // starts at its pixel 3 and copies 7 pixels.
    const std::uint8_t* source =
        block.pixels.data() + static_cast<std::size_t>(row - y) * block.width + (left - x);
    CopyRow(memory + static_cast<std::size_t>(row) * pc::Screen::kWidth + left, source,
            right - left);
  }
  MarkChanged(screen, right - 1, bottom - 1);
}

void PcAdapter::PrintText(int row, int column, std::string_view text) {
  if (row < 1 || row > pc::Screen::kTextRows) {
    return;
  }
  pc::Screen& screen = Display();
  std::uint8_t* memory = screen.Memory().data();
  // The product repeats the colour in all eight bytes: 15 gives 0x0F in each. After the AND with a
  // row mask, unset glyph pixels become index 0, so text overwrites what was behind it.
  const std::uint64_t colour = 0x0101010101010101ULL * text_colour_;
  int last_cell = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int cell = column + static_cast<int>(i);
    if (cell > pc::Screen::kTextColumns) {
      break;
    }
    // Cells left of the screen are skipped, not shifted: "AB" at column 0 shows only the B, in
    // cell 1.
    if (cell < 1) {
      continue;
    }
    const auto& glyph = pc::FontGlyph(static_cast<unsigned char>(text[i]));
    std::uint8_t* top_left =
        memory + static_cast<std::size_t>(8 * (row - 1)) * pc::Screen::kWidth + 8 * (cell - 1);
    for (int y = 0; y < 8; ++y) {
      // Eight pixels at once: 0xFF in each byte whose glyph bit is set.
      const std::uint64_t pixels = kGlyphRowMasks[glyph[y]] & colour;
      std::memcpy(top_left + static_cast<std::size_t>(y) * pc::Screen::kWidth, &pixels, 8);
    }
    last_cell = cell;
  }
  // Cells count from 1, so 0 means nothing was drawn and there is no change to mark.
  if (last_cell > 0) {
    // The bottom right pixel of the last cell drawn: cell 3 in row 1 gives (23, 7).
    MarkChanged(screen, 8 * last_cell - 1, 8 * row - 1);
  }
}

namespace {

// Forwards each call to the machine, except the terminal question, which is answered from a value
// taken once at construction. The machine is held by reference and must outlive the adapter.
class MachineAdapter final : public PcAdapter {
 public:
  explicit MachineAdapter(pc::Machine& machine)
      : machine_(machine), console_is_terminal_(isatty(STDOUT_FILENO) != 0) {}

  void ClearText() override { machine_.ClearText(); }
  void Print(std::string_view text) override { machine_.Print(text); }
  void PrintLine(std::string_view text) override { machine_.PrintLine(text); }
  void SetTextCursor(int row, int column) override { machine_.SetTextCursor(row, column); }
  void SetCursorShape(int start_line, int end_line) override {
    machine_.SetCursorShape(start_line, end_line);
  }
  bool ConsoleIsTerminal() const override { return console_is_terminal_; }

  void SetGraphicsMode() override { machine_.SetGraphicsMode(); }
  pc::Screen& Display() override { return machine_.Display(); }

  std::string ReadKeyNoWait() override { return machine_.ReadKeyNoWait(); }
  void MouseCall(pc::MouseRegisters& registers) override { machine_.MouseCall(registers); }

  bool Scripted() const override { return machine_.Scripted(); }
  std::uint64_t Milliseconds() const override { return machine_.Milliseconds(); }

 private:
  pc::Machine& machine_;
  bool console_is_terminal_;
};

}  // namespace

std::unique_ptr<PcAdapter> MakeMachineAdapter(pc::Machine& machine) {
  return std::make_unique<MachineAdapter>(machine);
}

}  // namespace mozaiq
