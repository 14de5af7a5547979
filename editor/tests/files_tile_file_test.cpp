#include "files_and_menus/tile_file.h"

#include <gtest/gtest.h>

#include <random>

#include "files_temp_dir.h"
#include "pc/dos_file.h"

namespace mozaiq {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Every pixel of every tile a different-looking shade.
EditorState PatternedTiles(unsigned seed) {
  EditorState state;
  // The fixed seed makes two calls with the same number give equal tiles, and each run repeatable.
  std::mt19937 random(seed);
  for (auto& tile : state.TileSet) {
    for (auto& row : tile) {
      for (auto& shade : row) {
        shade = static_cast<Shade>(random() % 4);
      }
    }
  }
  return state;
}

Tile SolidTile(Shade shade) {
  Tile tile;
  for (auto& row : tile) {
    row.fill(shade);
  }
  return tile;
}

// Neighbouring bytes differ, running 3, 10, 17 and so on, so swapped or skipped bytes show up in
// the decoded rows.
std::vector<std::uint8_t> Sequence(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  }
  return bytes;
}

// The leftmost pixel is the top bit of each byte. Shade 2 sets only the bit in the first byte and
// shade 1 only the one in the second, so a 2 at the left gives 0x80 and a 1 at the right gives
// 0x01.
TEST(TileFileFormat, ShadeTwoBitComesFirstInEachRow) {
  EXPECT_EQ(EncodeTileRow({0, 1, 2, 3, 0, 1, 2, 3}).a, 0x33);
  EXPECT_EQ(EncodeTileRow({0, 1, 2, 3, 0, 1, 2, 3}).b, 0x55);
  EXPECT_EQ(EncodeTileRow({3, 3, 3, 3, 0, 0, 0, 0}).a, 0xF0);
  EXPECT_EQ(EncodeTileRow({3, 3, 3, 3, 0, 0, 0, 0}).b, 0xF0);
  EXPECT_EQ(EncodeTileRow({2, 0, 0, 0, 0, 0, 0, 1}).a, 0x80);
  EXPECT_EQ(EncodeTileRow({2, 0, 0, 0, 0, 0, 0, 1}).b, 0x01);
  const std::array<Shade, 8> row = {0, 1, 2, 3, 0, 1, 2, 3};
  EXPECT_EQ(DecodeTileRow({0x33, 0x55}), row);
}

TEST(TileFileFormat, WholeSetSavesAndLoadsBackThroughFiles) {
  TempDir dir;
  const EditorState saved = PatternedTiles(1);
  pc::dos::SafeWriter writer(dir / "SET.BIN");
  ASSERT_TRUE(SaveTiles(saved, writer, kTileCount));
  EXPECT_EQ(ReadBytes(dir / "SET.BIN"), TileFileBytes(saved, kTileCount));
  EXPECT_EQ(ReadBytes(dir / "SET.BIN").size(), 4096u);

  EditorState loaded;
  pc::dos::InputFile file(dir / "set.bin");
  ASSERT_TRUE(file.IsOpen());
  // LoadTiles returns the number of tiles it touched and closes the file.
  EXPECT_EQ(LoadTiles(loaded, file, 0), 256);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(loaded.TileSet, saved.TileSet);
}

TEST(TileFileFormat, SolidSetsSaveAsZeroAndFfBytes) {
  EditorState state;
  EXPECT_EQ(TileFileBytes(state, kTileCount), std::vector<std::uint8_t>(4096, 0x00));
  state.TileSet.fill(SolidTile(3));
  EXPECT_EQ(TileFileBytes(state, kTileCount), std::vector<std::uint8_t>(4096, 0xFF));
}

// The selected tile itself is included: 17 gives 18 tiles, or 288 bytes, equal to the start of the
// full file.
TEST(TileFileFormat, SaveUpToSelectedTile) {
  const EditorState state = PatternedTiles(2);
  const auto whole = TileFileBytes(state, kTileCount);
  for (const int selected : {0, 17, 255}) {
    EditorState upTo = state;
    upTo.SelectedTile = selected;
    upTo.SelectedTileMode = 1;
    const auto bytes = TileFileBytes(upTo, TileCountToSave(upTo));
    ASSERT_EQ(bytes.size(), 16u * (selected + 1)) << selected;
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), whole.begin())) << selected;
  }
}

struct LoadCase {
  const char* name;
  std::size_t fileSize;
  int firstTile;
  // Counts a tile that is only partly filled: 40 bytes are 20 rows, which is two tiles and 4 rows
  // of a third, so 3.
  int tilesTouched;
  // Rows (tile, row) that must come from the file, in file order; every
  // other row keeps its old pixels.
  int changedRows;
  // Set when the file ends after the first byte of a row.
  bool oddTail;
};

class TileLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(TileLoad, ChangesOnlyTheRowsTheFileHolds) {
  const LoadCase& c = GetParam();
  TempDir dir;
  const auto bytes = Sequence(c.fileSize);
  WriteBytes(dir / "tiles.bin", bytes);

  const EditorState before = PatternedTiles(3);
  EditorState state = before;
  pc::dos::InputFile file(dir / "TILES.BIN");
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(LoadTiles(state, file, c.firstTile), c.tilesTouched);

  const int firstRow = c.firstTile * 8;
  for (int t = 0; t < kTileCount; ++t) {
    for (int y = 0; y < 8; ++y) {
      // The row's position within the file, negative for tiles before the first one loaded. With
      // first tile 77, row 2 of tile 77 is 618 - 616 = 2.
      const int fileRow = t * 8 + y - firstRow;
      if (fileRow < 0 || fileRow >= c.changedRows) {
        EXPECT_EQ(state.TileSet[t][y], before.TileSet[t][y]) << t << "," << y;
        continue;
      }
      const std::size_t at = static_cast<std::size_t>(fileRow) * 2;
      // A missing second byte counts as zero: in a 41-byte file row 20 starts at byte 40 and has
      // no byte 41.
      const TileRowBytes expected{bytes[at],
                                  at + 1 < bytes.size() ? bytes[at + 1] : std::uint8_t{0}};
      EXPECT_EQ(state.TileSet[t][y], DecodeTileRow(expected)) << t << "," << y;
    }
  }
  // Looks at the last changed row directly. For 41 bytes that is row 20, so tile 2, row 4, whose
  // second byte must encode as 0.
  if (c.oddTail) {
    EXPECT_EQ(
        EncodeTileRow(
            state.TileSet[(firstRow + c.changedRows - 1) / 8][(firstRow + c.changedRows - 1) % 8])
            .b,
        0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TileLoad,
    ::testing::Values(LoadCase{"OneTileFromStart", 16, 0, 1, 8, false},
                      LoadCase{"OneTileAtSelected", 16, 77, 1, 8, false},
                      LoadCase{"WholeSetIgnoresExtraBytes", 5000, 0, 256, 2048, false},
                      LoadCase{"WholeFileAtTile250", 4096, 250, 6, 48, false},
                      LoadCase{"FortyBytesStopsInsideTile2", 40, 0, 3, 20, false},
                      LoadCase{"OddLengthTakesMissingByteAsZero", 41, 0, 3, 21, true},
                      LoadCase{"SingleByte", 1, 5, 1, 1, true}),
    [](const auto& test) { return std::string(test.param.name); });

// Mode 0 ignores the selection and covers all 256 tiles. Mode 1 loads from tile 42 on but saves
// tiles 0 to 42, which makes 43.
TEST(TileFileFormat, SelectedTileModeChoosesFirstTileAndCount) {
  EditorState state;
  state.SelectedTile = 42;
  EXPECT_EQ(FirstTileToLoad(state), 0);
  EXPECT_EQ(TileCountToSave(state), 256);
  state.SelectedTileMode = 1;
  EXPECT_EQ(FirstTileToLoad(state), 42);
  EXPECT_EQ(TileCountToSave(state), 43);
}

}  // namespace
}  // namespace mozaiq
