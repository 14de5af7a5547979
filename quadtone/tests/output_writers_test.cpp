#include "output_writers.h"

#include <gtest/gtest.h>

#include <sstream>

#include "io_failure.h"
#include "test_files.h"

namespace quadtone {
namespace {

using testing::TempDir;

// A record with `columns` x `rows` cells numbered row by row and `tiles`
// tiles whose byte i of tile t is t * 16 + i.
RunRecord Model(OutputFormat format, int tiles, int columns, int rows) {
  RunRecord record;
  record.OutputFormat = format;
  record.SourceName = "PIC.PCX";
  record.TileFileName = "TILES.INC";
  record.MapFileName = "MAP.INC";
  record.TileCount = static_cast<std::uint16_t>(tiles);
  record.MapColumns = static_cast<std::uint16_t>(columns);
  record.MapRows = static_cast<std::uint16_t>(rows);
  for (int t = 0; t < tiles; ++t) {
    for (int i = 0; i < 16; ++i) {
      // The cast wraps at 256, so tile 16 would repeat tile 0; tests that need distinct tiles must
      // stay at 16 or fewer.
      record.TileData[t][i] = static_cast<std::uint8_t>(t * 16 + i);
    }
  }
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      // The map is indexed column first but numbered along rows, so a writer that walks it in the
      // wrong order gives different bytes. Numbers wrap at 256 here too.
      record.TileMap[column][row] = static_cast<std::uint8_t>(row * columns + column);
    }
  }
  return record;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Empty lines are kept as empty entries, so fixed indexes into the result match the layout of
  // the header. Text after the last line end is not returned; it leaves start short of the size
  // and fails the check below.
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "text ends with a line end";
  return lines;
}

// The data bytes of assembler or C source, read independently of the
// writer: every "$XX" or "0xXX" after the header, in order.
std::string ReadBackBytes(const std::string& text) {
  std::string bytes;
  // Assembler labels contain "_Tile" and the C arrays contain "[] = {". Scanning begins on the
  // line after that match, so nothing in the header or label can be taken for data.
  const std::size_t data =
      text.find("_Tile") != std::string::npos ? text.find("_Tile") : text.find("[] = {");
  // The bound keeps text[i + 1] in range and leaves room for the shortest form, "$XX".
  for (std::size_t i = text.find('\n', data); i + 2 < text.size(); ++i) {
    std::size_t digits = 0;
    if (text[i] == '$') {
      digits = i + 1;
    } else if (text[i] == '0' && text[i + 1] == 'x') {
      digits = i + 2;
    } else {
      continue;
    }
    bytes += static_cast<char>(std::stoi(text.substr(digits, 2), nullptr, 16));
    // This stops on the second digit and the loop steps past it. For "0x1F" at i = 0, digits is 2,
    // i becomes 3 and scanning resumes at 4.
    i = digits + 1;
  }
  return bytes;
}

TEST(OutputWritersTest, BinaryFiles) {
  const RunRecord record = Model(OutputFormat::Binary, 6, 3, 2);
  const std::string tiles = TileFileContents(record);
  ASSERT_EQ(tiles.size(), 96u);
  for (int i = 0; i < 96; ++i) {
    ASSERT_EQ(static_cast<std::uint8_t>(tiles[i]), i);
  }
  // The explicit length is needed because the first byte is zero, which would otherwise end the
  // literal at once. Column order would give 0,3,1,4,2,5 instead.
  EXPECT_EQ(MapFileContents(record), std::string("\0\1\2\3\4\5", 6));
}

TEST(OutputWritersTest, RgbdsFilesWhole) {
  RunRecord record = Model(OutputFormat::Rgbds, 2, 2, 1);
  // Bytes of 0xFF pin the upper-case hex digits.
  record.TileData[1].fill(0xFF);
  EXPECT_EQ(TileFileContents(record),
            "; \r\n"
            "; QUADTONE v2.14\r\n"
            "; \r\n"
            "; Original PCX File : \"PIC.PCX\"\r\n"
            "; \r\n"
            "; Number of Tiles   : 2\r\n"
            "; TileMap Size      : 2x1\r\n"
            "; \r\n"
            "\r\n"
            "TILES.INC_TileData:\r\n"
            " db $00,$01,$02,$03,$04,$05,$06,$07,$08,$09,$0A,$0B,$0C,$0D,$0E,$0F\r\n"
            " db $FF,$FF,$FF,$FF,$FF,$FF,$FF,$FF,$FF,$FF,$FF,$FF,$FF,$FF,$FF,$FF\r\n");
  EXPECT_EQ(Lines(MapFileContents(record)).back(), " db $00,$01");
  // Eight comment lines and an empty one precede the label, which puts it at index 9.
  EXPECT_EQ(Lines(MapFileContents(record))[9], "MAP.INC_TileMap:");
}

TEST(OutputWritersTest, TasmFilesWhole) {
  RunRecord record = Model(OutputFormat::Tasm, 1, 3, 2);
  // The label takes the name verbatim, folder and backslash included.
  record.TileFileName = "GFX\\TILES.INC";
  const auto tile_lines = Lines(TileFileContents(record));
  ASSERT_EQ(tile_lines.size(), 11u);
  EXPECT_EQ(tile_lines[9], "GFX\\TILES.INC_TileData:");
  EXPECT_EQ(tile_lines[10], ".db $00,$01,$02,$03,$04,$05,$06,$07,$08,$09,$0A,$0B,$0C,$0D,$0E,$0F");
  EXPECT_EQ(MapFileContents(record),
            "; \r\n; QUADTONE v2.14\r\n; \r\n; Original PCX File : \"PIC.PCX\"\r\n; \r\n"
            "; Number of Tiles   : 1\r\n; TileMap Size      : 3x2\r\n; \r\n\r\n"
            "MAP.INC_TileMap:\r\n.db $00,$01,$02\r\n.db $03,$04,$05\r\n");
}

TEST(OutputWritersTest, GbdkFilesWhole) {
  const RunRecord record = Model(OutputFormat::Gbdk, 2, 2, 2);
  EXPECT_EQ(
      TileFileContents(record),
      "/* \r\n"
      " QUADTONE v2.14\r\n"
      "\r\n"
      " Original PCX File : \"PIC.PCX\"\r\n"
      "\r\n"
      " Number of Tiles   : 2\r\n"
      " TileMap Size      : 2x2\r\n"
      "*/ \r\n"
      "\r\n"
      "unsigned char tiledata[] = {\r\n"
      "0x00,0x01,0x02,0x03,0x04,0x05,0x06,0x07,0x08,0x09,0x0A,0x0B,0x0C,0x0D,0x0E,0x0F,\r\n"
      "0x10,0x11,0x12,0x13,0x14,0x15,0x16,0x17,0x18,0x19,0x1A,0x1B,0x1C,0x1D,0x1E,0x1F};\r\n");
  // The map header has no space after its opening and closing comment marks, while the tile header
  // has one after both. The comparison is exact, so the two can't share one literal.
  EXPECT_EQ(MapFileContents(record),
            "/*\r\n QUADTONE v2.14\r\n\r\n Original PCX File : \"PIC.PCX\"\r\n\r\n"
            " Number of Tiles   : 2\r\n TileMap Size      : 2x2\r\n*/\r\n\r\n"
            "unsigned char tilemap[] = {\r\n0x00,0x01,\r\n0x02,0x03};\r\n");
  const RunRecord one_row = Model(OutputFormat::Gbdk, 1, 2, 1);
  EXPECT_EQ(Lines(MapFileContents(one_row)).back(), "0x00,0x01};");
  // Each value before the last takes five characters with its comma, so 15 * 5 = 75 is where the
  // sixteenth begins. With a single row, the first row is also the last and must close the array.
  EXPECT_EQ(Lines(TileFileContents(one_row)).back().substr(75), "0x0F};");
}

TEST(OutputWritersTest, HeaderShowsTheGridSize) {
  for (OutputFormat format : {OutputFormat::Rgbds, OutputFormat::Tasm, OutputFormat::Gbdk}) {
    const RunRecord record = Model(format, 3, 20, 18);
    const std::string expected =
        format == OutputFormat::Gbdk ? " TileMap Size      : 20x18" : "; TileMap Size      : 20x18";
    // Index 6 holds the grid size in all three layouts, for tile and map files alike.
    EXPECT_EQ(Lines(TileFileContents(record))[6], expected);
    EXPECT_EQ(Lines(MapFileContents(record))[6], expected);
  }
}

TEST(OutputWritersTest, TextFormatsHoldTheBinaryBytes) {
  RunRecord record = Model(OutputFormat::Binary, 7, 33, 3);
  record.TileData[6].fill(0xA5);
  // This is the last cell of a 33-column map, so dropping the final column or row would lose the
  // value. Together with 0xA5 it also covers bytes above 0x7F.
  record.TileMap[32][2] = 0xFE;
  // The binary contents are taken first, while the record still has that format, and serve as the
  // reference for the three text formats.
  const std::string tiles = TileFileContents(record), map = MapFileContents(record);
  for (OutputFormat format : {OutputFormat::Rgbds, OutputFormat::Tasm, OutputFormat::Gbdk}) {
    record.OutputFormat = format;
    EXPECT_EQ(ReadBackBytes(TileFileContents(record)), tiles);
    EXPECT_EQ(ReadBackBytes(MapFileContents(record)), map);
  }
}

TEST(OutputWritersTest, WritesTheFilesUnderTheNamesAsTyped) {
  TempDir dir;
  RunRecord record = Model(OutputFormat::Tasm, 2, 2, 1);
  record.TileFile = dir / "Tiles.inc";
  record.MapFile = dir / "map.inc";
  OutputFiles(record).Write();
  EXPECT_EQ(testing::ReadText(dir / "Tiles.inc"), TileFileContents(record));
  EXPECT_EQ(testing::ReadText(dir / "map.inc"), MapFileContents(record));
  record.MapFileName.clear();
  record.MapFile.clear();
  std::filesystem::remove(dir / "map.inc");
  OutputFiles(record).Write();
  EXPECT_FALSE(std::filesystem::exists(dir / "map.inc"));
}

TEST(OutputWritersTest, FailedWriteNamesTheFileAndKeepsTheOldOne) {
  TempDir dir;
  RunRecord record = Model(OutputFormat::Binary, 2, 2, 1);
  testing::WriteBytes(dir / "tiles.dat", {1, 2, 3});
  record.TileFile = dir / "tiles.dat";
  record.MapFile = dir / "no such folder/map.dat";
  record.MapFileName = "NO SUCH FOLDER/MAP.DAT";
  try {
    OutputFiles(record).Write();
    FAIL() << "no failure";
  } catch (const IoFailure& failure) {
    EXPECT_EQ(std::string(failure.what()).rfind(record.MapFile + ": cannot write: ", 0), 0u)
        << failure.what();
  }
  // Neither file replaced its target: the old tile file is untouched.
  EXPECT_EQ(testing::ReadBytes(dir / "tiles.dat"), (std::vector<std::uint8_t>{1, 2, 3}));
  // A map target that is a folder stays as it is.
  std::filesystem::create_directory(dir / "map.dat");
  record.MapFile = dir / "map.dat";
  EXPECT_THROW(OutputFiles(record).Write(), IoFailure);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "map.dat"));
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    ++entries;
  }
  EXPECT_EQ(entries, 2) << "no temporary file is left behind";
}

}  // namespace
}  // namespace quadtone
