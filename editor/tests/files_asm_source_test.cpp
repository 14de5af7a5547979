/*
 * Checks the assembler source written for tiles and maps in three ways: by exact text and line
 * counts, by parsing it back with ReadDbSource, and by running a real z80 assembler where one is
 * installed. The last two compare the result with the bytes of the binary format, so both formats
 * must agree. RandomState supplies repeatable data, and the Saved helpers write a file in a
 * temporary folder and return its text.
 */
#include "files_and_menus/asm_source.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "files_and_menus/map_file.h"
#include "files_and_menus/tile_file.h"
#include "files_db_reader.h"
#include "files_temp_dir.h"
#include "pc/dos_file.h"

namespace mozaiq {
namespace {

using testing::ReadBytes;
using testing::ReadDbSource;
using testing::ReadText;
using testing::TempDir;

// Splits at CR LF. Text that ends in CR LF gives no empty last line, and an unterminated tail
// still counts as a line, so "a\r\nb" gives two.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 2;
  }
  return lines;
}

// A fixed seed gives the same contents on every run. The map memory is filled to its end, so the
// requested size must stay within 64739 cells; 254 * 254 = 64516 fits.
EditorState RandomState(unsigned seed, std::int32_t width, std::int32_t height) {
  EditorState state;
  std::mt19937 random(seed);
  for (auto& tile : state.TileSet) {
    for (auto& row : tile) {
      for (auto& shade : row) {
        shade = static_cast<Shade>(random() % 4);
      }
    }
  }
  state.MapMemorySize = 64738;
  state.MapCells.resize(64739);
  for (auto& cell : state.MapCells) {
    cell = static_cast<std::uint8_t>(random());
  }
  state.MapWidth = width;
  state.MapHeight = height;
  return state;
}

// The file is read while the writer still exists, so the save itself must have put the complete
// file in place before it returns.
std::string SavedTilesAsm(const EditorState& state, const TempDir& dir) {
  pc::dos::SafeWriter writer(dir / "TILES.ASM");
  EXPECT_TRUE(SaveTilesAsm(state, writer));
  return ReadText(dir / "TILES.ASM");
}

std::string SavedMapAsm(const EditorState& state, const TempDir& dir) {
  pc::dos::SafeWriter writer(dir / "MAP.ASM");
  EXPECT_TRUE(SaveMapAsm(state, writer));
  return ReadText(dir / "MAP.ASM");
}

TEST(DbLines, ValuesHaveNoLeadingZeros) {
  EXPECT_EQ(DbLines(std::vector<std::uint8_t>{0, 9, 10, 16, 171, 255}),
            ".DB $0,$9,$A,$10,$AB,$FF\r\n");
  EXPECT_EQ(DbLines(std::vector<std::uint8_t>{}), "");
  std::vector<std::uint8_t> twelve(12);
  for (int i = 0; i < 12; ++i) {
    twelve[i] = static_cast<std::uint8_t>(i);
  }
  // Twelve values fill a line exactly and start no empty second one; the thirteenth opens a new
  // line.
  EXPECT_EQ(DbLines(twelve), ".DB $0,$1,$2,$3,$4,$5,$6,$7,$8,$9,$A,$B\r\n");
  twelve.push_back(1);
  EXPECT_EQ(DbLines(twelve), ".DB $0,$1,$2,$3,$4,$5,$6,$7,$8,$9,$A,$B\r\n.DB $1\r\n");
}

// 256 tiles of 16 bytes are 4096 bytes, or 341 full lines of 12 and a last line of 4.
TEST(TileAsm, BlankSetGives342Lines) {
  TempDir dir;
  EditorState state;
  const auto lines = Lines(SavedTilesAsm(state, dir));
  ASSERT_EQ(lines.size(), 342u);
  for (std::size_t i = 0; i < 341; ++i) {
    ASSERT_EQ(lines[i], ".DB $0,$0,$0,$0,$0,$0,$0,$0,$0,$0,$0,$0") << i;
  }
  EXPECT_EQ(lines[341], ".DB $0,$0,$0,$0");

  for (auto& tile : state.TileSet) {
    for (auto& row : tile) {
      row.fill(3);
    }
  }
  const auto dark = Lines(SavedTilesAsm(state, dir));
  ASSERT_EQ(dark.size(), 342u);
  EXPECT_EQ(dark[0], ".DB $FF,$FF,$FF,$FF,$FF,$FF,$FF,$FF,$FF,$FF,$FF,$FF");
  EXPECT_EQ(dark[341], ".DB $FF,$FF,$FF,$FF");
}

// A row takes two bytes, so 12 values cover six rows. Shades 0, 1, 2, 3 have high bits 0011 and
// low bits 0101, which repeated give $33 and $55.
TEST(TileAsm, FirstLineHoldsSixRows) {
  TempDir dir;
  EditorState state;
  state.TileSet[0][0] = {0, 1, 2, 3, 0, 1, 2, 3};
  const std::string text = SavedTilesAsm(state, dir);
  EXPECT_EQ(text.substr(0, text.find("\r\n")), ".DB $33,$55,$0,$0,$0,$0,$0,$0,$0,$0,$0,$0");
}

TEST(TileAsm, ReadsBackAsTheBinaryFile) {
  TempDir dir;
  const EditorState state = RandomState(11, 32, 32);
  EXPECT_EQ(ReadDbSource(SavedTilesAsm(state, dir)), TileFileBytes(state, kTileCount));
}

// 20 * 18 = 360 cells make exactly 30 lines; 32 * 32 = 1024 make 85 full lines and one of 4
// values. A map of width 0 leaves an empty file in place of the earlier one.
TEST(MapAsm, LineCountsFollowTheCellCount) {
  TempDir dir;
  EXPECT_EQ(Lines(SavedMapAsm(RandomState(1, 20, 18), dir)).size(), 30u);
  const auto lines = Lines(SavedMapAsm(RandomState(2, 32, 32), dir));
  ASSERT_EQ(lines.size(), 86u);
  EXPECT_EQ(std::count(lines[85].begin(), lines[85].end(), '$'), 4);
  EXPECT_EQ(SavedMapAsm(RandomState(3, 0, 32), dir), "");
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "MAP.ASM"));
}

TEST(MapAsm, ReadsBackAsTheBinaryFileIncludingHugeMaps) {
  TempDir dir;
  // 7 * 5 = 35 cells end in a line of 11 values, and 254 * 254 = 64516 cells exceed a signed
  // 16-bit count.
  for (const auto& [width, height] : {std::pair{20, 18}, std::pair{7, 5}, std::pair{254, 254}}) {
    const EditorState state = RandomState(5, width, height);
    EXPECT_EQ(ReadDbSource(SavedMapAsm(state, dir)), MapFileBytes(state)) << width;
  }
}

// The z80 GNU assembler takes the files as they are and yields the bytes of
// the binary files.
class RealAssembler : public ::testing::Test {
 protected:
  // Skipping in SetUp also keeps the test body from running, so machines without both tools report
  // a skip, not a failure.
  void SetUp() override {
    if (std::system("command -v z80-unknown-coff-as >/dev/null 2>&1 && "
                    "command -v z80-unknown-coff-objcopy >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "z80-unknown-coff-as is not installed";
    }
  }

  std::vector<std::uint8_t> Assemble(const std::string& source) {
    const std::string object = dir_ / "out.o";
    const std::string binary = dir_ / "out.bin";
    // The && runs objcopy only once assembling has succeeded; it strips the object file down to
    // the raw bytes.
    const std::string command = "z80-unknown-coff-as -o '" + object + "' '" + source +
                                "' && z80-unknown-coff-objcopy -O binary '" + object + "' '" +
                                binary + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadBytes(binary);
  }

  TempDir dir_;
};

TEST_F(RealAssembler, TileSourceAssemblesToTheTileBinary) {
  const EditorState state = RandomState(21, 32, 32);
  SavedTilesAsm(state, dir_);
  pc::dos::SafeWriter writer(dir_ / "TILES.BIN");
  ASSERT_TRUE(SaveTiles(state, writer, kTileCount));
  EXPECT_EQ(Assemble(dir_ / "TILES.ASM"), ReadBytes(dir_ / "TILES.BIN"));
}

TEST_F(RealAssembler, MapSourceAssemblesToTheMapBinary) {
  // 251 * 257 = 64507 cells end in a partial line of 7 values.
  const EditorState state = RandomState(22, 251, 257);
  SavedMapAsm(state, dir_);
  pc::dos::SafeWriter writer(dir_ / "MAP.BIN");
  ASSERT_TRUE(SaveMap(state, writer));
  EXPECT_EQ(ReadBytes(dir_ / "MAP.BIN").size(), 251u * 257u);
  EXPECT_EQ(Assemble(dir_ / "MAP.ASM"), ReadBytes(dir_ / "MAP.BIN"));
}

}  // namespace
}  // namespace mozaiq
