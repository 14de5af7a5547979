// The command line beyond the options: answers given as words, -h, and the
// warnings on standard error for answers and pictures a user did not mean.
#include <gtest/gtest.h>

#include "test_support.h"

namespace karvel_test {
namespace {

constexpr const char* kBanner = "\nKARVEL    Version 1   23/11/93\n\nGIF filename >\n";

// Words on the command line answer the prompts first, in order; the prompts
// still print, and what is left is read from standard input.
TEST(CommandLine, WordsAnswerThePromptsBeforeStandardInput) {
  TempDir dir;
  writeFile(dir / "PIC.GIF", encodeGif(8, 8, 16, Bytes(64, 3)));
  const std::string transcript = std::string(kBanner) +
                                 "1022 tiles have been optimised\n"
                                 "2 tiles in picture\n"
                                 "\nMAP Filename >Palette (1..8) >"
                                 "Screen tile map written to file PIC.MAP\n\n"
                                 "COL Filename >Colour palette data written to file out.COL\n"
                                 "\nSET Filename >Tile set data written to file PIC.SET\n";
  struct Case {
    std::string words, input;
  };
  for (const Case& c : {Case{"PIC . 2 out .", ""}, Case{"PIC", ". 2 out ."},
                        Case{"PIC . 2", "out ."}, Case{"-s PIC -f out", ". unused"}}) {
    SCOPED_TRACE(c.words + " / " + c.input);
    fs::remove(dir / "PIC.MAP");
    fs::remove(dir / "out.COL");
    const ProcessRun run = runBinary(dir.Path(), c.words, c.input);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const bool mapAsked = c.words.find("-s") == std::string::npos;
    EXPECT_EQ(run.out.find("MAP Filename") != std::string::npos, mapAsked) << run.out;
    EXPECT_EQ(fs::exists(dir / "PIC.MAP"), mapAsked);
    if (mapAsked) {
      EXPECT_EQ(run.out, transcript);
      EXPECT_EQ(readFile(dir / "PIC.MAP")[1], 0x04);  // palette 2
    }
    EXPECT_TRUE(fs::exists(dir / "out.COL"));
  }
}

// A number at the palette prompt takes only the digits of its word, as "%d"
// does on the input: the rest of the word answers the next prompt.
TEST(CommandLine, APaletteWordLeavesWhatFollowsItsDigits) {
  TempDir dir;
  writeFile(dir / "PIC.GIF", encodeGif(8, 8, 16, Bytes(64, 3)));
  const ProcessRun run = runBinary(dir.Path(), "PIC . 3next . -t", "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(readFile(dir / "PIC.MAP")[1], 0x08);  // palette 3
  EXPECT_TRUE(fs::exists(dir / "next.COL"));
}

TEST(CommandLine, ShortHelpIsTheUsage) {
  TempDir dir;
  const ProcessRun help = runBinary(dir.Path(), "--help", "");
  const ProcessRun h = runBinary(dir.Path(), "-h", "");
  EXPECT_EQ(h.status, 0);
  EXPECT_EQ(h.out, help.out);
  EXPECT_EQ(h.err, "");
  EXPECT_TRUE(h.out.starts_with("Usage: karvel ")) << h.out;
}

// Each warning: standard output as without it, one line on standard error,
// the run's status unchanged.
TEST(CommandLine, WarningsGoToStandardErrorOnly) {
  TempDir dir;
  fs::create_directory(dir / "art.d");
  writeFile(dir / "PIC.GIF", encodeGif(8, 8, 16, Bytes(64, 3)));
  writeFile(dir.Path() / "art.d" / "PIC.GIF", encodeGif(8, 8, 16, Bytes(64, 3)));
  writeFile(dir / "BIG.GIF", encodeGif(8, 8, 256, Bytes(64, 3)));
  struct Case {
    std::string words;
    std::string ending;  // of standard output
    std::string err;
    const char* made;  // a file the run writes
  };
  const Case cases[] = {
      {"PIC . 12 . .", "Tile set data written to file PIC.SET\n",
       "karvel: PIC.MAP: palette 12 is not 1 to 8; palette 8 is used\n", "PIC.MAP"},
      {"PIC . 0 . .", "Tile set data written to file PIC.SET\n",
       "karvel: PIC.MAP: palette 0 is not 1 to 8; palette 1 is used\n", "PIC.MAP"},
      {"PIC . x .", "Tile set data written to file PIC.SET\n",
       "karvel: PIC.MAP: no palette number 1 to 8 was read, palette 1 is used (a word that is "
       "not a number answers the next question)\n",
       "x.COL"},
      {"./PIC.GIF . 1 -c -t", "Screen tile map written to file .MAP\n\n",
       "karvel: .MAP: a hidden file: named from ./PIC.GIF up to its first '.', which is in a "
       "folder name (answer with the name to write instead of '.')\n",
       ".MAP"},
      {"art.d/PIC.GIF . 1 -c -t", "Screen tile map written to file art.MAP\n\n",
       "karvel: art.MAP: named from art.d/PIC.GIF up to its first '.', which is in a folder "
       "name (answer with the name to write instead of '.')\n",
       "art.MAP"},
      {"BIG . 1 . .", "Tile set data written to file BIG.SET\n",
       "karvel: 1.COL: named by the answer 1, which looks like a palette number; a 256-colour "
       "picture is not asked for one\n",
       "1.COL"},
      {"BIG . . 2", "Tile set data written to file 2.SET\n",
       "karvel: 2.SET: named by the answer 2, which looks like a palette number; a 256-colour "
       "picture is not asked for one\n",
       "2.SET"},
      {"PIC . 1 2 3", "Tile set data written to file 3.SET\n", "", "2.COL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    const ProcessRun run = runBinary(dir.Path(), c.words, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.ends_with(c.ending)) << run.out;
    EXPECT_EQ(run.out.find("karvel:"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, c.err);
    EXPECT_TRUE(fs::exists(dir / c.made));
  }
}

// Data cut short, by the end of the file or an early end code, still
// converts what was decoded, with a warning; so does an end code three
// pixels into the last row.
TEST(CommandLine, DataThatEndsEarlyIsNamedWithItsRows) {
  TempDir dir;
  Bytes indices(8 * 16);
  for (std::size_t i = 0; i < indices.size(); ++i) {
    indices[i] = std::uint8_t(i * 7 % 16);
  }
  Bytes gif = encodeGif(8, 16, 16, indices);
  const Bytes whole = gif;
  gif.resize(gif.size() / 2);
  writeFile(dir / "CUT.GIF", gif);
  writeFile(dir / "WHOLE.GIF", whole);
  EXPECT_EQ(runBinary(dir.Path(), "WHOLE . 1 . .", "").err, "");
  Bytes early = gifHeader(8, 16, 0x83, 16);
  early.push_back(4);  // code size: clear 16, end 17
  const Bytes data = subBlocks(packCodes({{16, 5}, {3, 5}, {17, 5}}));
  early.insert(early.end(), data.begin(), data.end());
  early.push_back(';');
  writeFile(dir / "EARLY.GIF", early);
  Bytes shortRow = gifHeader(8, 16, 0x83, 16);
  shortRow.push_back(4);
  std::vector<std::pair<unsigned, int>> codes;
  for (std::size_t i = 0; i < 8 * 15 + 3; ++i) {
    if (i % 10 == 0) {
      codes.push_back({16, 5});  // a clear code keeps the codes 5 bits wide
    }
    codes.push_back({indices[i], 5});
  }
  codes.push_back({17, 5});
  const Bytes shortData = subBlocks(packCodes(codes));
  shortRow.insert(shortRow.end(), shortData.begin(), shortData.end());
  shortRow.push_back(';');
  writeFile(dir / "SHORT.GIF", shortRow);
  for (const char* name : {"CUT", "EARLY", "SHORT"}) {
    const ProcessRun run = runBinary(dir.Path(), std::string(name) + " . 1 . .", "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "karvel: " + std::string(name) +
                           ".GIF: the picture data ends early; the pixels it does not give are "
                           "converted as colour 0\n");
    EXPECT_TRUE(fs::exists(dir / (std::string(name) + ".SET")));
  }
}

}  // namespace
}  // namespace karvel_test
