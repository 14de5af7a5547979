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

class Screen {
 public:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 200;
  static constexpr int kTextColumns = 40;
  static constexpr int kTextRows = 25;

  Screen();

  // Display memory, pixel (x, y) at y * 320 + x. Handing it out for writing
  // counts as a change.
  std::span<std::uint8_t, kWidth * kHeight> Memory() {
    PixelsChanged();
    return pixels_;
  }
  std::span<const std::uint8_t, kWidth * kHeight> Memory() const { return pixels_; }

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

  // Grows whenever pixels or palette change; lets a window present lazily.
  std::uint64_t Version() const { return version_; }

  // The screen with its palette applied, 320x200x3 bytes of 8-bit RGB.
  void ExpandToRgb(std::span<std::uint8_t, kWidth * kHeight * 3> out) const;
  // A 320x200 RGB PNG; false with `error` set when it cannot be written.
  bool SavePng(const std::filesystem::path& file, std::string* error = nullptr) const;
  // 64000 palette indices row by row, then 256 x (red, green, blue) 6-bit.
  bool SaveDump(const std::filesystem::path& file, std::string* error = nullptr) const;

 private:
  void FillRectangle(int left, int top, int right, int bottom, std::uint8_t index);
  void PixelsChanged() {
    ++version_;
    blank_ = false;
  }

  std::array<std::uint8_t, kWidth * kHeight> pixels_{};
  Palette6 palette_{};
  std::uint64_t version_ = 0;
  bool blank_ = true;  // every pixel is index 0
};

// The 8x8 font: row bytes of the PC's 256 character codes (code page 437),
// bit 7 the leftmost pixel. Codes 0, 32 and 255 draw as a blank cell.
const std::array<std::uint8_t, 8>& FontGlyph(unsigned char c);

}  // namespace pc
