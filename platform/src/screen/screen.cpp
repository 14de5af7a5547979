// The in-memory 320x200 screen and its drawing primitives.
#include "pc/screen.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "pc/dos_file.h"
#include "pc/png_writer.h"

namespace pc {

namespace {

bool OnScreen(int x, int y) {
  return x >= 0 && x < Screen::kWidth && y >= 0 && y < Screen::kHeight;
}

std::size_t Offset(int x, int y) {
  return static_cast<std::size_t>(y) * Screen::kWidth + x;
}

Rgb6 SixBits(Rgb6 colour) {
  return {static_cast<std::uint8_t>(colour.red & 63), static_cast<std::uint8_t>(colour.green & 63),
          static_cast<std::uint8_t>(colour.blue & 63)};
}

// For each glyph row byte, the eight pixels of a cell row in memory order:
// 0xFF where the bit is set, bit 7 the leftmost pixel.
constexpr std::array<std::uint64_t, 256> MakeGlyphRowMasks() {
  std::array<std::uint64_t, 256> masks{};
  for (int bits = 0; bits < 256; ++bits) {
    for (int x = 0; x < 8; ++x) {
      if ((bits >> (7 - x)) & 1) {
        masks[bits] |= std::uint64_t{0xFF} << (8 * x);
      }
    }
  }
  return masks;
}
constexpr std::array<std::uint64_t, 256> kGlyphRowMasks = MakeGlyphRowMasks();
static_assert(std::endian::native == std::endian::little, "cell rows are stored low byte first");

// Rows are short (the editor's are 7 to 10 pixels): eight bytes at a time
// beats a call to memcpy or memset.
void CopyRow(std::uint8_t* target, const std::uint8_t* source, int length) {
  int i = 0;
  for (; i + 8 <= length; i += 8) {
    std::uint64_t chunk;
    std::memcpy(&chunk, source + i, 8);
    std::memcpy(target + i, &chunk, 8);
  }
  for (; i < length; ++i) {
    target[i] = source[i];
  }
}

// A row of eight or more ends with eight bytes that overlap those before.
void FillRow(std::uint8_t* target, std::uint8_t index, int length) {
  if (length < 8) {
    std::fill_n(target, length, index);
    return;
  }
  const std::uint64_t chunk = 0x0101010101010101ULL * index;
  for (int i = 0; i + 8 < length; i += 8) {
    std::memcpy(target + i, &chunk, 8);
  }
  std::memcpy(target + length - 8, &chunk, 8);
}

void OrRow(std::uint8_t* target, const std::uint8_t* source, int length) {
  int i = 0;
  for (; i + 8 <= length; i += 8) {
    std::uint64_t below;
    std::uint64_t over;
    std::memcpy(&below, target + i, 8);
    std::memcpy(&over, source + i, 8);
    below |= over;
    std::memcpy(target + i, &below, 8);
  }
  for (; i < length; ++i) {
    target[i] = static_cast<std::uint8_t>(target[i] | source[i]);
  }
}

}  // namespace

Screen::Screen(ChangeRecord record) : palette_(DefaultVgaPalette()), record_(record) {}

std::uint8_t Screen::Pixel(int x, int y) const {
  return OnScreen(x, y) ? Pixels()[Offset(x, y)] : 0;
}

void Screen::SetPixel(int x, int y, std::uint8_t index) {
  if (OnScreen(x, y)) {
    Pixels()[Offset(x, y)] = index;
    if (record_ == ChangeRecord::kKept) {
      changes_.drawn.AddPixel(x, y);
    }
    blank_ = false;
  }
}

void Screen::Clear() {
  if (!blank_) {
    std::ranges::fill(Pixels(), 0);
    Drawn(0, 0, kWidth - 1, kHeight - 1);
    blank_ = true;
  }
}

void Screen::SetPaletteEntry(int index, Rgb6 colour) {
  if (index < 0 || index > 255) {
    return;
  }
  const Rgb6 entry = SixBits(colour);
  if (palette_[index] != entry) {
    palette_[index] = entry;
    PaletteChanged();
  }
}

void Screen::LoadPalette(const Palette6& palette) {
  Palette6 loaded;
  std::ranges::transform(palette, loaded.begin(), SixBits);
  if (loaded != palette_) {
    palette_ = loaded;
    PaletteChanged();
  }
}

void Screen::Line(int x1, int y1, int x2, int y2, std::uint8_t index) {
  if (x1 == x2 || y1 == y2) {
    FillRectangle(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), index);
    return;
  }
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int step_x = x1 < x2 ? 1 : -1;
  const int step_y = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    SetPixel(x1, y1, index);
    if (x1 == x2 && y1 == y2) {
      return;
    }
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x1 += step_x;
    }
    if (twice <= dx) {
      error += dx;
      y1 += step_y;
    }
  }
}

// The inclusive rectangle, cut to the screen, row by row.
void Screen::FillRectangle(int left, int top, int right, int bottom, std::uint8_t index) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, kWidth - 1);
  bottom = std::min(bottom, kHeight - 1);
  if (left > right || top > bottom) {
    return;
  }
  for (int y = top; y <= bottom; ++y) {
    FillRow(&Pixels()[Offset(left, y)], index, right - left + 1);
  }
  Drawn(left, top, right, bottom);
}

void Screen::FloodFill(int x, int y, std::uint8_t fill, std::uint8_t border) {
  const std::span<std::uint8_t, kWidth* kHeight> pixels = Pixels();
  if (!OnScreen(x, y) || pixels[Offset(x, y)] == border) {
    return;
  }
  std::vector<bool> reached(pixels.size(), false);
  std::vector<std::pair<int, int>> pending{{x, y}};
  reached[Offset(x, y)] = true;
  int left = x, top = y, right = x, bottom = y;
  while (!pending.empty()) {
    const auto [px, py] = pending.back();
    pending.pop_back();
    pixels[Offset(px, py)] = fill;
    left = std::min(left, px);
    right = std::max(right, px);
    top = std::min(top, py);
    bottom = std::max(bottom, py);
    const std::pair<int, int> neighbours[] = {
        {px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
    for (const auto& [nx, ny] : neighbours) {
      if (OnScreen(nx, ny) && !reached[Offset(nx, ny)] && pixels[Offset(nx, ny)] != border) {
        reached[Offset(nx, ny)] = true;
        pending.emplace_back(nx, ny);
      }
    }
  }
  Drawn(left, top, right, bottom);
}

Block Screen::SaveBlock(int x1, int y1, int x2, int y2) const {
  Block block;
  block.width = std::max(0, x2 - x1 + 1);
  block.height = std::max(0, y2 - y1 + 1);
  block.pixels.assign(static_cast<std::size_t>(block.width) * block.height, 0);
  const int left = std::max(x1, 0);
  const int right = std::min(x2 + 1, kWidth);
  for (int y = std::max(y1, 0); y <= std::min(y2, kHeight - 1) && left < right; ++y) {
    CopyRow(&block.pixels[static_cast<std::size_t>(y - y1) * block.width + (left - x1)],
            &Pixels()[Offset(left, y)], right - left);
  }
  return block;
}

void Screen::PutBlock(int x, int y, const Block& block, PutMode mode) {
  if (block.pixels.size() < static_cast<std::size_t>(block.width) * block.height) {
    return;
  }
  const int left = std::max(x, 0);
  const int right = std::min(x + block.width, kWidth);
  const int top = std::max(y, 0);
  const int bottom = std::min(y + block.height, kHeight);
  if (left >= right || top >= bottom) {
    return;
  }
  for (int row = top; row < bottom; ++row) {
    const std::uint8_t* source =
        block.pixels.data() + static_cast<std::size_t>(row - y) * block.width + (left - x);
    std::uint8_t* target = &Pixels()[Offset(left, row)];
    if (mode == PutMode::Replace) {
      CopyRow(target, source, right - left);
    } else {
      OrRow(target, source, right - left);
    }
  }
  Drawn(left, top, right - 1, bottom - 1);
}

void Screen::PrintText(int row, int column, std::string_view text, std::uint8_t colour) {
  if (row < 1 || row > kTextRows) {
    return;
  }
  const std::uint64_t colour_bytes = 0x0101010101010101ULL * colour;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int cell = column + static_cast<int>(i);
    if (cell > kTextColumns) {
      break;
    }
    if (cell < 1) {
      continue;
    }
    Drawn(8 * (cell - 1), 8 * (row - 1), 8 * cell - 1, 8 * row - 1);
    const auto& glyph = FontGlyph(static_cast<unsigned char>(text[i]));
    std::uint8_t* top_left = &Pixels()[Offset(8 * (cell - 1), 8 * (row - 1))];
    for (int y = 0; y < 8; ++y) {
      const std::uint64_t cell_row = kGlyphRowMasks[glyph[y]] & colour_bytes;
      std::memcpy(top_left + static_cast<std::size_t>(y) * kWidth, &cell_row, 8);
    }
  }
}

void Screen::ExpandToRgb(std::span<std::uint8_t, kWidth * kHeight * 3> out) const {
  std::array<std::array<std::uint8_t, 3>, 256> colours;
  for (int i = 0; i < 256; ++i) {
    colours[i] = {Expand6(palette_[i].red), Expand6(palette_[i].green), Expand6(palette_[i].blue)};
  }
  std::uint8_t* target = out.data();
  for (const std::uint8_t index : Pixels()) {
    const auto& colour = colours[index];
    target[0] = colour[0];
    target[1] = colour[1];
    target[2] = colour[2];
    target += 3;
  }
}

bool Screen::SavePng(const std::filesystem::path& file, std::string* error) const {
  std::vector<std::uint8_t> rgb(kWidth * kHeight * 3);
  ExpandToRgb(std::span<std::uint8_t, kWidth * kHeight * 3>(rgb));
  const std::vector<std::uint8_t> png = EncodePngRgb(kWidth, kHeight, rgb, error);
  return !png.empty() && dos::WriteAll(file.string(), png, error, dos::Durability::kAtomic);
}

bool Screen::SaveDump(const std::filesystem::path& file, std::string* error) const {
  std::vector<std::uint8_t> bytes(Pixels().begin(), Pixels().end());
  for (const Rgb6& entry : palette_) {
    bytes.insert(bytes.end(), {entry.red, entry.green, entry.blue});
  }
  return dos::WriteAll(file.string(), bytes, error, dos::Durability::kAtomic);
}

}  // namespace pc
