// The 320x200 256-colour screen: display memory, a 6-bit palette, text in
// 8x8 cells and the drawing primitives the programs use.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pc/cleared_block.h"
#include "pc/drawn_area.h"

namespace pc {

struct Rgb6 {
  std::uint8_t red = 0, green = 0, blue = 0;  // 0..63 each
  bool operator==(const Rgb6&) const = default;
};

using Palette6 = std::array<Rgb6, 256>;

// The standard VGA palette of mode 13h at power-up.
const Palette6& DefaultVgaPalette();

// A 6-bit palette value as 8 bits: (v << 2) | (v >> 4).
constexpr std::uint8_t Expand6(std::uint8_t v) {
  return static_cast<std::uint8_t>(((v & 63) << 2) | ((v & 63) >> 4));
}

// A rectangle of saved screen pixels.
struct Block {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row by row
};

enum class PutMode { Replace, Or };

// What changed on the screen since a window last showed it.
struct ScreenChanges {
  DrawnArea drawn;
  bool palette = false;  // every pixel may show another colour
};

// Whether a screen keeps its ScreenChanges: one that no window shows need not.
enum class ChangeRecord { kKept, kNone };

class Screen {
 public:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 200;
  static constexpr int kTextColumns = 40;
  static constexpr int kTextRows = 25;

  // Every pixel index 0, the default VGA palette.
  explicit Screen(ChangeRecord record = ChangeRecord::kKept);

  // Display memory, pixel (x, y) at y * 320 + x. Handing it out for writing
  // counts as drawing on the whole screen.
  std::span<std::uint8_t, kWidth * kHeight> Memory() {
    Drawn(0, 0, kWidth - 1, kHeight - 1);
    return Pixels();
  }
  std::span<const std::uint8_t, kWidth * kHeight> Memory() const { return Pixels(); }

  // Reads outside the screen give 0; writes outside it do nothing.
  std::uint8_t Pixel(int x, int y) const;
  void SetPixel(int x, int y, std::uint8_t index);
  void Clear();  // every pixel to index 0; nothing to do when none changed since

  const Palette6& Palette() const { return palette_; }
  void SetPaletteEntry(int index, Rgb6 colour);
  void LoadPalette(const Palette6& palette);

  // Both end points included; equal end points draw one pixel.
  void Line(int x1, int y1, int x2, int y2, std::uint8_t index);
  // Replaces the 4-connected area around (x, y) bounded by `border` (and the
  // screen edge) with `fill`.
  void FloodFill(int x, int y, std::uint8_t fill, std::uint8_t border);
  // The inclusive rectangle (x1, y1)-(x2, y2).
  Block SaveBlock(int x1, int y1, int x2, int y2) const;
  void PutBlock(int x, int y, const Block& block, PutMode mode);

  // Text at text row and column (both from 1) of the 40x25 grid, each
  // character in `colour` on a cell of index 0. Text past column 40 is cut.
  void PrintText(int row, int column, std::string_view text, std::uint8_t colour);

  // What drawing and palette writes changed since the record was last
  // started anew; a window sends only that. Nothing with ChangeRecord::kNone.
  const ScreenChanges& Changes() const { return changes_; }
  void ForgetChanges() {
    changes_.drawn.Clear();
    changes_.palette = false;
  }

  // The screen with its palette applied, 320x200x3 bytes of 8-bit RGB.
  void ExpandToRgb(std::span<std::uint8_t, kWidth * kHeight * 3> out) const;
  // A 320x200 RGB PNG; false with `error` set when it cannot be written.
  bool SavePng(const std::filesystem::path& file, std::string* error = nullptr) const;
  // 64000 palette indices row by row, then 256 x (red, green, blue) 6-bit.
  bool SaveDump(const std::filesystem::path& file, std::string* error = nullptr) const;

 private:
  std::span<std::uint8_t, kWidth * kHeight> Pixels() {
    return std::span<std::uint8_t, kWidth * kHeight>(memory_.Bytes());
  }
  std::span<const std::uint8_t, kWidth * kHeight> Pixels() const {
    return std::span<const std::uint8_t, kWidth * kHeight>(memory_.Bytes());
  }
  void FillRectangle(int left, int top, int right, int bottom, std::uint8_t index);
  // The inclusive rectangle, on the screen, was drawn on.
  void Drawn(int left, int top, int right, int bottom) {
    if (record_ == ChangeRecord::kKept) {
      changes_.drawn.Add(left, top, right, bottom);
    }
    blank_ = false;
  }
  void PaletteChanged() {
    if (record_ == ChangeRecord::kKept) {
      changes_.palette = true;
    }
  }

  ClearedBlock memory_{kWidth * kHeight};  // zero from the start
  Palette6 palette_{};
  ChangeRecord record_;
  ScreenChanges changes_;
  bool blank_ = true;  // every pixel is index 0
};

// The 8x8 font: row bytes of the PC's 256 character codes (code page 437),
// bit 7 the leftmost pixel. Codes 0, 32 and 255 draw as a blank cell.
const std::array<std::uint8_t, 8>& FontGlyph(unsigned char c);

}  // namespace pc
