// Tile binary file: 16 bytes per tile, for each pixel row from the top the
// byte of the shades' bit of value 2, then the byte of their bit of value 1,
// the leftmost pixel in bit 7. No header.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "shell/editor_state.h"

namespace pc::dos {
class InputFile;
class SafeWriter;
}  // namespace pc::dos

namespace mozaiq {

inline constexpr int kTileCount = 256;
inline constexpr int kTileRecordSize = 16;
inline constexpr int kTileSetFileSize = kTileCount * kTileRecordSize;

struct TileRowBytes {
  std::uint8_t a = 0;  // bit of value 2 of each shade
  std::uint8_t b = 0;  // bit of value 1 of each shade
};

TileRowBytes EncodeTileRow(const std::array<Shade, 8>& row);
std::array<Shade, 8> DecodeTileRow(TileRowBytes bytes);

// The file bytes of tiles 0 .. tileCount - 1.
std::vector<std::uint8_t> TileFileBytes(const EditorState& state, int tileCount);

// Puts tile records into tiles firstTile, firstTile + 1, ... up to tile 255
// until the bytes run out; a last row without its byte B takes B as 0.
// Returns the number of tiles touched.
int ApplyTileFileBytes(TileArray& tiles, std::span<const std::uint8_t> bytes, int firstTile);

// Reads the open file into the tile set from firstTile on (0, or the selected
// tile) up to tile 255, one row at a time until the file ends, and closes it;
// a last row without its byte B takes B as 0. Returns the number of tiles
// touched.
int LoadTiles(EditorState& state, pc::dos::InputFile& file, int firstTile);

// Writes tiles 0 .. tileCount - 1 and completes the file. False when the file
// could not be written whole; the old file, if any, is then intact.
bool SaveTiles(const EditorState& state, pc::dos::SafeWriter& file, int tileCount);

// 0: whole-set transfers from tile 0; 1: from / up to the selected tile.
int FirstTileToLoad(const EditorState& state);
int TileCountToSave(const EditorState& state);

}  // namespace mozaiq
