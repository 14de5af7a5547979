#include "run_sequence.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fake_pc.h"
#include "io_failure.h"
#include "pc/keys.h"
#include "screen_steps.h"
#include "test_files.h"

namespace quadtone {
namespace {

using testing::FakePc;
using testing::TempDir;

// Parentheses make this 75 tildes; braces would make a string of two characters. It must stay
// above kUsage and the other constants built with Block, because they read it while being
// initialised.
const std::string kSeparator(75, '~');

std::vector<std::string> Block(std::vector<std::string> lines) {
  lines.insert(lines.begin(), {"QUADTONE v2.14", kSeparator});
  return lines;
}

// Used where two errors appear in one run, each with its own title lines.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The usage text as the program holds it, in its block.
const std::vector<std::string> kUsage = Block({UsageLines().begin(), UsageLines().end()});
const std::vector<std::string> kUnknownFormat = Block({"Error: unknown format."});
const std::vector<std::string> kUnknownMode = Block({"Error: unknown mode."});

struct ParameterCase {
  std::vector<std::string> parameters;
  std::vector<std::string> lines;
};

TEST(RunSequenceTest, ParameterErrorsPrintTheirBlocks) {
  // Format and mode are judged before the number of names: "n" alone is an unknown format, and
  // wrong letters in both print two blocks, format first. Each must be a single letter in either
  // case, so "bin" and "nn" fail. Names that differ only in case count as the same file and lead
  // to the usage text. The last case passes all of these checks and fails only at the missing
  // source, which also shows that "o" does not insist on a map file.
  const ParameterCase cases[] = {
      {{}, kUsage},
      {{"n"}, kUnknownFormat},
      {{"n", "b", "pic.pcx"}, kUsage},
      {{"x", "b"}, kUnknownMode},
      {{"x", "b", "pic.pcx", "t.dat"}, kUnknownMode},
      {{"q", "z"}, Concat(kUnknownFormat, kUnknownMode)},
      {{"n", "bin", "pic.pcx", "t.dat"}, kUnknownFormat},
      {{"nn", "b", "pic.pcx", "t.dat"}, kUnknownMode},
      {{"n", "b", "pic.pcx", "PIC.PCX"}, kUsage},
      {{"n", "b", "pic.pcx", "t.dat", "Pic.Pcx"}, kUsage},
      {{"n", "b", "pic.pcx", "t.dat", "T.DAT"}, kUsage},
      {{"n", "b", "a", "b", "c", "d"}, kUsage},
      {{"O", "T", "no-such-picture.pcx", "t.s"},
       Block({"Error: NO-SUCH-PICTURE.PCX does not exist."})},
  };
  for (const ParameterCase& c : cases) {
    FakePc pc;
    EXPECT_EQ(RunQuadtone(c.parameters, pc), 1);
    EXPECT_EQ(pc.lines, c.lines) << ::testing::PrintToString(c.parameters);
    // The cursor shape is expected even when the program stops at its parameters.
    EXPECT_EQ(pc.cursor_shape, (std::pair{6, 7}));
    EXPECT_FALSE(pc.graphics);
  }
}

TEST(RunSequenceTest, UpperCaseChangesOnlyAsciiLetters) {
  EXPECT_EQ(UpperCase("gfx\\tiles.inc"), "GFX\\TILES.INC");
  // The byte 0xE9 is outside ASCII and stays as it is. The space after the escape matters, since a
  // hex escape would take the digits 0 and 9 as well.
  EXPECT_EQ(UpperCase("a-z \xe9 09{}"), "A-Z \xe9 09{}");
}

// A 160x144 picture of stripes in four colours.
std::vector<std::uint8_t> SamplePicture() {
  std::vector<std::uint8_t> data;
  for (int y = 0; y < 144; ++y) {
    for (int x = 0; x < 160; ++x) {
      // Each 8x8 cell gets one flat colour out of 0, 85, 170 and 255. The cell at x = 16, y = 8
      // has (2 + 1) % 4 * 85 = 255.
      data.push_back(static_cast<std::uint8_t>((x / 8 + y / 8) % 4 * 85));
    }
  }
  return data;
}

class RunSequenceFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::uint8_t> data;
    for (const std::uint8_t pixel : SamplePicture()) {
      // A pixel of 0xC0 or more would be read as a count, so 255 is written as a run of one. The
      // width of 160 is even, so the rows need no pad byte.
      if (pixel >= 0xC0) {
        data.push_back(0xC1);
      }
      data.push_back(pixel);
    }
    testing::WriteBytes(dir / "pic.pcx", testing::MakePcx(testing::SizedHeader(160, 144), data));
  }

  // Enter in the selection, any key, the dither key, Enter in the tuning.
  static FakePc DefaultKeys() { return FakePc({pc::keys::kEnter, "a", "n", pc::keys::kEnter}); }

  // Each test has its own fixture object and so its own directory, which lets tests count files or
  // check that none were made.
  TempDir dir;
};

TEST_F(RunSequenceFileTest, NormalRunReportsTheFileSizesAndTheGrid) {
  FakePc pc = DefaultKeys();
  const std::string source = dir / "PIC.PCX", tiles = dir / "tiles.bin", map = dir / "map.bin";
  EXPECT_EQ(RunQuadtone({"n", "b", source, tiles, map}, pc), 0);
  const std::string pcx_size = std::to_string(std::filesystem::file_size(dir / "pic.pcx"));
  // The untouched selection is 160x144, or 20 x 18 = 360 tiles. At 16 bytes a tile the data takes
  // 5760 bytes, and the map takes one byte per tile. Normal mode keeps repeated tiles, so none are
  // reported as optimized.
  EXPECT_EQ(pc.lines, Block({
                          "PCX Source File   : " + UpperCase(source) + " (" + pcx_size + " bytes)",
                          "Tiles Data File   : " + UpperCase(tiles) + " (5760 bytes)",
                          "TileMap Data File : " + UpperCase(map) + " (360 bytes)",
                          "Target Size       : 20x18 tiles (360 tiles)",
                          "Number of Tiles   : 360 (0 tiles optimized)",
                      }));
  EXPECT_FALSE(pc.graphics);
  // All four keys have to be used up; one left over would mean that a step was skipped.
  EXPECT_EQ(pc.KeysLeft(), 0u);
  // New files get the name as typed.
  EXPECT_TRUE(std::filesystem::exists(dir / "tiles.bin"));
  // The report shows names in capitals, but the files on disk keep their lower case.
  EXPECT_TRUE(std::filesystem::exists(dir / "map.bin"));
}

TEST_F(RunSequenceFileTest, OptimiseWithoutMapFileWritesNoMap) {
  FakePc pc = DefaultKeys();
  const std::string tiles = dir / "tiles.s";
  EXPECT_EQ(RunQuadtone({"o", "r", dir / "pic.pcx", tiles}, pc), 0);
  // Two title lines and four report lines; the map line is left out.
  ASSERT_EQ(pc.lines.size(), 6u);
  // rfind from position 0 tests for a prefix. The size is left open, as it depends on the length
  // of the assembly text.
  EXPECT_EQ(pc.lines[3].rfind("Tiles Data File   : " + UpperCase(tiles) + " (", 0), 0u);
  EXPECT_EQ(pc.lines[4], "Target Size       : 20x18 tiles (360 tiles)");
  // Every colour of the test palette is a grey of shade 1, so one tile
  // follows the blank one.
  EXPECT_EQ(pc.lines[5], "Number of Tiles   : 2 (358 tiles optimized)");
  // The picture and the tiles file make two; a map written under some default name would make
  // three.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    ++files;
  }
  EXPECT_EQ(files, 2);
}

TEST_F(RunSequenceFileTest, OptimisedSetLargerThanTheGridReportsNoneOptimized) {
  // Home and Page Up down to one 8x8 tile, which is not blank.
  FakePc pc;
  // 160 - 19 * 8 and 144 - 17 * 8 both leave 8 pixels.
  for (int i = 0; i < 19; ++i) {
    pc.AddKey(pc::keys::kHome);
  }
  for (int i = 0; i < 17; ++i) {
    pc.AddKey(pc::keys::kPgUp);
  }
  for (const std::string& key :
       std::vector<std::string>{pc::keys::kEnter, "a", "n", pc::keys::kEnter}) {
    pc.AddKey(key);
  }
  const std::string tiles = dir / "t.bin", map = dir / "m.bin";
  EXPECT_EQ(RunQuadtone({"o", "b", dir / "pic.pcx", tiles, map}, pc), 0);
  ASSERT_EQ(pc.lines.size(), 7u);
  EXPECT_EQ(pc.lines[3], "Tiles Data File   : " + UpperCase(tiles) + " (32 bytes)");
  EXPECT_EQ(pc.lines[4], "TileMap Data File : " + UpperCase(map) + " (1 bytes)");
  EXPECT_EQ(pc.lines[5], "Target Size       : 1x1 tiles (1 tiles)");
  // The optimised set begins with a blank tile, so a single other tile makes two, at 16 bytes
  // each. One grid tile minus two would be -1, and the report shows 0 instead.
  EXPECT_EQ(pc.lines[6], "Number of Tiles   : 2 (0 tiles optimized)");
}

TEST_F(RunSequenceFileTest, TooManyTilesWritesNothing) {
  // End twelve times and Page Down seven times: 256x200, 32x25 tiles.
  FakePc pc;
  for (int i = 0; i < 12; ++i) {
    pc.AddKey(pc::keys::kEnd);
  }
  for (int i = 0; i < 7; ++i) {
    pc.AddKey(pc::keys::kPgDn);
  }
  for (const std::string& key :
       std::vector<std::string>{pc::keys::kEnter, "a", "d", pc::keys::kEnter}) {
    pc.AddKey(key);
  }
  // 32 x 25 is 800 tiles, over the limit of 384. The user still goes through all the screens, as
  // the refusal comes after the last key.
  EXPECT_EQ(RunQuadtone({"n", "b", dir / "pic.pcx", dir / "t.bin", dir / "m.bin"}, pc), 1);
  EXPECT_EQ(pc.lines, Block({"Error: Too many tiles (>384)."}));
  EXPECT_FALSE(pc.graphics);
  // A refused run must not leave an empty or partial file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "t.bin"));
  EXPECT_FALSE(std::filesystem::exists(dir / "m.bin"));
}

TEST_F(RunSequenceFileTest, RejectedSourcesPrintOneLine) {
  testing::WriteBytes(dir / "big.pcx", testing::MakePcx(testing::SizedHeader(321, 1), {0}));
  testing::WriteBytes(dir / "deep.pcx", testing::MakePcx({0, 0, 7, 7, 4, 1}, {0}));
  // An xmin of 8 with an xmax of 7 gives a width of 0.
  testing::WriteBytes(dir / "bad.pcx", testing::MakePcx({8, 0, 7, 7, 8, 1}, {0}));
  auto short_file = testing::MakePcx(testing::SizedHeader(8, 8), {});
  // 500 bytes hold a whole header but less than the 897 that a file needs at least.
  short_file.resize(500);
  testing::WriteBytes(dir / "short.pcx", short_file);
  const std::pair<std::string, std::string> cases[] = {
      {"pic2.pcx", " does not exist."},
      {"big.pcx", " is bigger than 320x200."},
      {"deep.pcx", " must be 8-bit/pixel."},
      {"bad.pcx", " has an invalid picture size."},
      {"short.pcx", " is too short for a PCX picture."},
  };
  for (const auto& [name, message] : cases) {
    FakePc pc;
    const std::string source = dir / name;
    EXPECT_EQ(RunQuadtone({"n", "b", source, dir / "t.bin"}, pc), 1);
    EXPECT_EQ(pc.lines, Block({"Error: " + UpperCase(source) + message}));
    EXPECT_FALSE(pc.graphics);
    // No frame was shown, so the source is refused before the selection screen appears.
    EXPECT_EQ(pc.frames, 0);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "t.bin"));
}

TEST_F(RunSequenceFileTest, UnreadableSourceIsAnIoFailure) {
  // It opens, but reading from its start fails.
  FakePc pc;
  try {
    // Linux presents this as a regular file, so it gets past the test that stops /dev/zero. The
    // lowest addresses are not mapped, so the read itself fails.
    RunQuadtone({"n", "b", "/proc/self/mem", dir / "t.bin"}, pc);
    FAIL() << "no failure";
  } catch (const IoFailure& failure) {
    // Only the start is compared, because the reason after it is worded by the system.
    EXPECT_EQ(std::string(failure.what()).rfind("/proc/self/mem: cannot read: ", 0), 0u)
        << failure.what();
  }
  // The failure leaves RunQuadtone as an exception before a line is printed, the title included,
  // so reporting it is up to the caller.
  EXPECT_TRUE(pc.lines.empty());
}

}  // namespace
}  // namespace quadtone
