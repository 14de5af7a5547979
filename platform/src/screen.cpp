// The in-memory 320x200 screen and its drawing primitives.
#include "pc/screen.h"

#include <algorithm>
#include <cstdlib>

#include "pc/dos_file.h"
#include "png_writer.h"

namespace pc {

namespace {

bool OnScreen(int x, int y) {
  return x >= 0 && x < Screen::kWidth && y >= 0 && y < Screen::kHeight;
}

// Row-major index with no check of its own, so callers must test or cut the coordinates first; (5,
// 2) gives 2 * 320 + 5 = 645.
std::size_t Offset(int x, int y) {
  return static_cast<std::size_t>(y) * Screen::kWidth + x;
}

}  // namespace

Screen::Screen() : palette_(DefaultVgaPalette()) {}

std::uint8_t Screen::Pixel(int x, int y) const {
  return OnScreen(x, y) ? pixels_[Offset(x, y)] : 0;
}

void Screen::SetPixel(int x, int y, std::uint8_t index) {
  if (OnScreen(x, y)) {
    pixels_[Offset(x, y)] = index;
    ++version_;
  }
}

void Screen::Clear() {
  pixels_.fill(0);
  ++version_;
}

void Screen::SetPaletteEntry(int index, Rgb6 colour) {
  if (index < 0 || index > 255) {
    return;
  }
  palette_[index] = {static_cast<std::uint8_t>(colour.red & 63),
                     static_cast<std::uint8_t>(colour.green & 63),
                     static_cast<std::uint8_t>(colour.blue & 63)};
  ++version_;
}

void Screen::LoadPalette(const Palette6& palette) {
  for (int i = 0; i < 256; ++i) {
    SetPaletteEntry(i, palette[i]);
  }
}

void Screen::Line(int x1, int y1, int x2, int y2, std::uint8_t index) {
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

void Screen::FloodFill(int x, int y, std::uint8_t fill, std::uint8_t border) {
  if (!OnScreen(x, y) || pixels_[Offset(x, y)] == border) {
    return;
  }
  std::vector<bool> reached(pixels_.size(), false);
  std::vector<std::pair<int, int>> pending{{x, y}};
  reached[Offset(x, y)] = true;
  while (!pending.empty()) {
    const auto [px, py] = pending.back();
    pending.pop_back();
    pixels_[Offset(px, py)] = fill;
    const std::pair<int, int> neighbours[] = {
        {px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
    for (const auto& [nx, ny] : neighbours) {
      if (OnScreen(nx, ny) && !reached[Offset(nx, ny)] && pixels_[Offset(nx, ny)] != border) {
        reached[Offset(nx, ny)] = true;
        pending.emplace_back(nx, ny);
      }
    }
  }
  ++version_;
}

Block Screen::SaveBlock(int x1, int y1, int x2, int y2) const {
  Block block;
  block.width = std::max(0, x2 - x1 + 1);
  block.height = std::max(0, y2 - y1 + 1);
  block.pixels.reserve(static_cast<std::size_t>(block.width) * block.height);
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      block.pixels.push_back(Pixel(x, y));
    }
  }
  return block;
}

void Screen::PutBlock(int x, int y, const Block& block, PutMode mode) {
  if (block.pixels.size() < static_cast<std::size_t>(block.width) * block.height) {
    return;
  }
  for (int row = 0; row < block.height; ++row) {
    for (int column = 0; column < block.width; ++column) {
      if (!OnScreen(x + column, y + row)) {
        continue;
      }
      const std::uint8_t value = block.pixels[static_cast<std::size_t>(row) * block.width + column];
      std::uint8_t& target = pixels_[Offset(x + column, y + row)];
      target = mode == PutMode::Or ? static_cast<std::uint8_t>(target | value) : value;
    }
  }
  ++version_;
}

void Screen::PrintText(int row, int column, std::string_view text, std::uint8_t colour) {
  if (row < 1 || row > kTextRows) {
    return;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int cell = column + static_cast<int>(i);
    if (cell > kTextColumns) {
      break;
    }
    if (cell < 1) {
      continue;
    }
    const auto& glyph = FontGlyph(static_cast<unsigned char>(text[i]));
    const int left = 8 * (cell - 1);
    const int top = 8 * (row - 1);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        pixels_[Offset(left + x, top + y)] = (glyph[y] & (0x80 >> x)) ? colour : 0;
      }
    }
  }
  ++version_;
}

void Screen::ExpandToRgb(std::span<std::uint8_t, kWidth * kHeight * 3> out) const {
  // Each palette entry is expanded once here, so the loop over the pixels only looks colours up.
  std::array<std::array<std::uint8_t, 3>, 256> colours;
  for (int i = 0; i < 256; ++i) {
    colours[i] = {Expand6(palette_[i].red), Expand6(palette_[i].green), Expand6(palette_[i].blue)};
  }
  std::uint8_t* target = out.data();
  for (const std::uint8_t index : pixels_) {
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
  const std::vector<std::uint8_t> png = detail::EncodePngRgb(kWidth, kHeight, rgb, error);
  return !png.empty() && dos::WriteAll(file.string(), png, error);
}

bool Screen::SaveDump(const std::filesystem::path& file, std::string* error) const {
  std::vector<std::uint8_t> bytes(pixels_.begin(), pixels_.end());
  for (const Rgb6& entry : palette_) {
    bytes.insert(bytes.end(), {entry.red, entry.green, entry.blue});
  }
  return dos::WriteAll(file.string(), bytes, error);
}

}  // namespace pc
