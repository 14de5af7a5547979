/*
 * Checks the map file format, which is just the cells of the map row after row, with no header or
 * size. MapOf builds a state with numbered cells, SaveMap or MapFileBytes turns it into bytes, and
 * Load reads a file into another state. The map's own width and height decide how many bytes a
 * load uses and where they land.
 */
#include "files_and_menus/map_file.h"

#include <gtest/gtest.h>

#include "files_temp_dir.h"
#include "pc/dos_file.h"

namespace mozaiq {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// The memory holds one cell more than the given size. Values repeat every 251 cells, so data
// shifted by a row of 16, 20 or 32 cells would not match.
EditorState MapOf(std::int32_t memory, std::int32_t width, std::int32_t height) {
  EditorState state;
  state.MapMemorySize = memory;
  state.MapCells.assign(static_cast<std::size_t>(memory) + 1, 0);
  state.MapWidth = width;
  state.MapHeight = height;
  for (std::size_t i = 0; i < state.MapCells.size(); ++i) {
    state.MapCells[i] = static_cast<std::uint8_t>(i % 251);
  }
  return state;
}

std::vector<std::uint8_t> Filler(std::size_t size, std::uint8_t value) {
  return std::vector<std::uint8_t>(size, value);
}

// The assertion leaves only this helper on failure, not the calling test. LoadMap must have closed
// the file when it returns.
void Load(EditorState& state, const std::string& name) {
  pc::dos::InputFile file(name);
  ASSERT_TRUE(file.IsOpen()) << name;
  LoadMap(state, file);
  EXPECT_FALSE(file.IsOpen());
}

TEST(MapFileFormat, SavesRowByRow) {
  TempDir dir;
  EditorState state = MapOf(16384, 32, 32);
  // Row 1, column 1 of a 32-wide map is cell 33; 200 marks it apart from the pattern's 33.
  state.MapCells[1 * 32 + 1] = 200;
  pc::dos::SafeWriter writer(dir / "M.MAP");
  ASSERT_TRUE(SaveMap(state, writer));
  const auto bytes = ReadBytes(dir / "M.MAP");
  ASSERT_EQ(bytes.size(), 1024u);
  EXPECT_EQ(bytes[33], 200);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), state.MapCells.begin()));
}

// The map takes 20 * 18 = 360 of the 1024 bytes, and cells from 360 on stay as they were. The file
// is found although its name is asked for in another case.
TEST(MapFileFormat, LoadFillsAtMostTheMap) {
  TempDir dir;
  WriteBytes(dir / "big.map", Filler(1024, 7));
  EditorState state = MapOf(16384, 20, 18);
  const EditorState before = state;
  Load(state, dir / "BIG.MAP");
  for (std::size_t i = 0; i < state.MapCells.size(); ++i) {
    ASSERT_EQ(state.MapCells[i], i < 360 ? 7 : before.MapCells[i]) << i;
  }
  EXPECT_EQ(state.MapWidth, 20);
  EXPECT_EQ(state.MapHeight, 18);
}

// Looks past the 1024 map cells as well, since a load must not touch the memory behind them.
TEST(MapFileFormat, ShortFileKeepsTheRest) {
  TempDir dir;
  WriteBytes(dir / "short.map", Filler(100, 9));
  EditorState state = MapOf(16384, 32, 32);
  const EditorState before = state;
  Load(state, dir / "short.map");
  for (std::size_t i = 0; i < 2000; ++i) {
    ASSERT_EQ(state.MapCells[i], i < 100 ? 9 : before.MapCells[i]) << i;
  }
}

// Both maps have 1024 cells, so every byte keeps its index: saved column 20 of row 0 becomes row
// 1, column 4, as 16 + 4 = 20.
TEST(MapFileFormat, NarrowerMapReadsSavedRowsAsTwo) {
  TempDir dir;
  EditorState state = MapOf(16384, 32, 32);
  pc::dos::SafeWriter writer(dir / "m.map");
  ASSERT_TRUE(SaveMap(state, writer));
  EditorState narrow = MapOf(16384, 16, 64);
  std::fill(narrow.MapCells.begin(), narrow.MapCells.end(), 0);
  Load(narrow, dir / "m.map");
  for (int x = 0; x < 32; ++x) {
    EXPECT_EQ(narrow.MapCells[(x / 16) * 16 + x % 16], state.MapCells[x]);
  }
}

TEST(MapFileFormat, EmptyMapSavesEmptyFile) {
  TempDir dir;
  for (const auto& [width, height] : {std::pair{0, 32}, std::pair{32, 0}}) {
    EditorState state = MapOf(16384, width, height);
    pc::dos::SafeWriter writer(dir / "E.MAP");
    ASSERT_TRUE(SaveMap(state, writer));
    EXPECT_TRUE(ReadBytes(dir / "E.MAP").empty());
    // The file exists but its first read already reports the end with a negative value.
    EXPECT_FALSE(pc::dos::InputFile(dir / "E.MAP").ReadByte() >= 0);
  }
}

TEST(MapFileFormat, MapsOver32767CellsTravelWhole) {
  TempDir dir;
  EditorState state = MapOf(64738, 254, 254);
  pc::dos::SafeWriter writer(dir / "HUGE.MAP");
  ASSERT_TRUE(SaveMap(state, writer));
  ASSERT_EQ(ReadBytes(dir / "HUGE.MAP").size(), 64516u);

  EditorState loaded = MapOf(64738, 254, 254);
  std::fill(loaded.MapCells.begin(), loaded.MapCells.end(), 0);
  Load(loaded, dir / "HUGE.MAP");
  EXPECT_TRUE(
      std::equal(loaded.MapCells.begin(), loaded.MapCells.begin() + 64516, state.MapCells.begin()));
  // The first cell behind the map holds 9 in the source state, so one copied too far would show.
  EXPECT_EQ(loaded.MapCells[64516], 0);
}

TEST(MapFileFormat, CellsBeyondMapMemoryAreZeroAndIgnoreLoads) {
  TempDir dir;
  EditorState state = MapOf(100, 32, 32);  // 101 bytes hold a 1024-cell map
  const auto bytes = MapFileBytes(state);
  ASSERT_EQ(bytes.size(), 1024u);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 101, state.MapCells.begin()));
  EXPECT_TRUE(std::all_of(bytes.begin() + 101, bytes.end(), [](auto b) { return b == 0; }));

  WriteBytes(dir / "full.map", Filler(1024, 5));
  Load(state, dir / "full.map");
  // Comparing whole vectors also checks that the load did not grow the memory beyond 101 cells.
  EXPECT_EQ(state.MapCells, Filler(101, 5));
}

}  // namespace
}  // namespace mozaiq
