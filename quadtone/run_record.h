// The run record of one conversion: settings from the command line, the
// picture and its palette, the region, the shade ranges and the tile model.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "pc/screen.h"
#include "picture_block.h"

namespace quadtone {

inline constexpr int kCanvasWidth = 320;
inline constexpr int kCanvasHeight = 200;
inline constexpr int kCanvasSize = kCanvasWidth * kCanvasHeight;
static_assert(PictureBlock::kSize == kCanvasSize);

// The display memory of the graphics screen, pixel (x, y) at y * 320 + x.
using Canvas = std::span<std::uint8_t, kCanvasSize>;
using ConstCanvas = std::span<const std::uint8_t, kCanvasSize>;

enum class ConversionMode : std::uint8_t { Normal = 0, Optimise = 1, Unrecognised = 255 };
enum class OutputFormat : std::uint8_t {
  Binary = 0,
  Rgbds = 1,
  Tasm = 2,
  Gbdk = 3,
  Unrecognised = 255
};

// Inclusive canvas coordinates of the region to convert.
struct Selection {
  std::uint16_t left = 0, top = 0, right = 159, bottom = 143;
  bool operator==(const Selection&) const = default;
};

struct ShadeRange {
  std::uint8_t low = 0, high = 0;
  bool operator==(const ShadeRange&) const = default;
};

// Shade 0 is the darkest range, shade 3 the lightest; together they split
// the grey levels 0..63 into four non-empty runs.
using ShadeRanges = std::array<ShadeRange, 4>;
inline constexpr ShadeRanges kDefaultShadeRanges{{{0, 15}, {16, 31}, {32, 47}, {48, 63}}};

// One Game Boy tile: per pixel row the low-plane byte, then the high-plane byte.
using Tile = std::array<std::uint8_t, 16>;

inline constexpr int kMaxGridTiles = 384;
// The optimised set starts with the all-zero tile, so 384 distinct grid
// tiles may need one entry more.
inline constexpr int kMaxStoredTiles = kMaxGridTiles + 1;
// A 256-pixel region off the 8-pixel grid spans 33 tile columns.
inline constexpr int kMaxMapColumns = 33;
inline constexpr int kMaxMapRows = 25;

// TileMap[column][row].
using TileMapCells = std::array<std::array<std::uint8_t, kMaxMapRows>, kMaxMapColumns>;

struct RunRecord {
  quadtone::ConversionMode ConversionMode = quadtone::ConversionMode::Normal;
  quadtone::OutputFormat OutputFormat = quadtone::OutputFormat::Binary;

  // Upper-cased names for comparison, messages, headers and labels.
  std::string SourceName, TileFileName, MapFileName;
  // The names as typed: the files themselves are reached by these.
  std::string SourceFile, TileFile, MapFile;

  // Reserved once the parameters are accepted: the decoded picture, from
  // which the region selection restores the screen.
  PictureBlock PictureBuffer;
  pc::Palette6 Palette{};

  std::uint8_t ErrorStatus = 0;
  std::string LastKey;

  quadtone::Selection Selection;
  quadtone::ShadeRanges ShadeRanges = kDefaultShadeRanges;

  std::array<Tile, kMaxStoredTiles> TileData{};
  TileMapCells TileMap{};
  std::uint16_t TileCount = 0;
  std::uint16_t MapColumns = 0;
  std::uint16_t MapRows = 0;
};

}  // namespace quadtone
