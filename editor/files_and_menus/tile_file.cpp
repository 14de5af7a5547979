#include "files_and_menus/tile_file.h"

#include <algorithm>
#include <span>

#include "pc/dos_file.h"

namespace mozaiq {

// A row of shades 3, 2, 1 and five 0s gives a = 0xC0 and b = 0xA0.
TileRowBytes EncodeTileRow(const std::array<Shade, 8>& row) {
  TileRowBytes bytes;
  for (int x = 0; x < 8; ++x) {
    const auto m = static_cast<std::uint8_t>(BitValueTable[x]);
    if (row[x] & 2) {
      bytes.a |= m;
    }
    if (row[x] & 1) {
      bytes.b |= m;
    }
  }
  return bytes;
}

std::array<Shade, 8> DecodeTileRow(TileRowBytes bytes) {
  std::array<Shade, 8> row{};
  for (int x = 0; x < 8; ++x) {
    const int m = BitValueTable[x];
    row[x] = static_cast<Shade>(((bytes.a & m) ? 2 : 0) + ((bytes.b & m) ? 1 : 0));
  }
  return row;
}

std::vector<std::uint8_t> TileFileBytes(const EditorState& state, int tileCount) {
  // Keeps the index inside the tile set; a negative count gives no bytes.
  tileCount = std::clamp(tileCount, 0, kTileCount);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(tileCount) * kTileRecordSize);
  for (int t = 0; t < tileCount; ++t) {
    for (const auto& row : state.TileSet[t]) {
      const TileRowBytes encoded = EncodeTileRow(row);
      bytes.push_back(encoded.a);
      bytes.push_back(encoded.b);
    }
  }
  return bytes;
}

int ApplyTileFileBytes(TileArray& tiles, std::span<const std::uint8_t> bytes, int firstTile) {
  std::size_t next = 0;
  int touched = 0;
  for (int t = firstTile; t < kTileCount && next < bytes.size(); ++t, ++touched) {
    for (int y = 0; y < 8 && next < bytes.size(); ++y) {
      TileRowBytes row;
      row.a = bytes[next++];
      row.b = next < bytes.size() ? bytes[next++] : 0;
      tiles[t][y] = DecodeTileRow(row);
    }
  }
  return touched;
}

int LoadTiles(EditorState& state, pc::dos::InputFile& file, int firstTile) {
  int tiles = 0;
  if (file.IsOpen() && firstTile >= 0 && firstTile < kTileCount) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kTileCount - firstTile) *
                                    kTileRecordSize);
    bytes.resize(file.Read(bytes));
    tiles = ApplyTileFileBytes(state.TileSet, bytes, firstTile);
  }
  file = pc::dos::InputFile();
  return tiles;
}

bool SaveTiles(const EditorState& state, pc::dos::SafeWriter& file, int tileCount) {
  file.Write(std::span<const std::uint8_t>(TileFileBytes(state, tileCount)));
  return file.Commit();
}

int FirstTileToLoad(const EditorState& state) {
  return state.SelectedTileMode == 1 ? state.SelectedTile : 0;
}

int TileCountToSave(const EditorState& state) {
  // A count, not an index: selected tile 5 saves tiles 0 to 5, six in all.
  return state.SelectedTileMode == 1 ? state.SelectedTile + 1 : kTileCount;
}

}  // namespace mozaiq
