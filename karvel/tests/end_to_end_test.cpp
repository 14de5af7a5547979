// The karvel binary as a user runs it: answers piped in, everything on
// standard output, the exit status.
#include <gtest/gtest.h>

#include "test_support.h"

namespace karvel_test {
namespace {

TEST(EndToEnd, TranscriptOfAWholeRun) {
  TempDir dir;
  Bytes indices(256 * 256);
  for (std::size_t i = 0; i < indices.size(); ++i) {
    indices[i] = std::uint8_t((i % 256) / 8 % 16);  // 32 columns of 8x8 blocks
  }
  writeFile(dir / "STRIPES.GIF", encodeGif(256, 256, 16, indices));
  const ProcessRun run = runBinary(dir.path(), "", "stripes . 2 out .\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "\nKARVEL    Version 1   23/11/93\n\n"
            "GIF filename >\n"
            "1008 tiles have been optimised\n"
            "16 tiles in picture\n"
            "\nMAP Filename >Palette (1..8) >Screen tile map written to file stripes.MAP\n\n"
            "COL Filename >Colour palette data written to file out.COL\n"
            "\nSET Filename >Tile set data written to file stripes.SET\n");
  for (const char* name : {"stripes.MAP", "out.COL", "stripes.SET"}) {
    EXPECT_TRUE(fs::exists(dir / name)) << name;
  }
}

TEST(EndToEnd, ExitStatus) {
  TempDir dir;
  writeFile(dir / "PIC.GIF", encodeGif(8, 8, 256, Bytes(64, 3)));
  writeFile(dir / "OLD.GIF", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0x83});
  writeFile(dir / "TWO.GIF", gifHeader(8, 8, 0x80, 2));
  struct Case {
    const char* options;
    const char* answers;
    int status;
    const char* ending;
  };
  for (const Case& c :
       {Case{"", "PIC . . .", 0, "Tile set data written to file PIC.SET\n"},
        Case{"-s -c -t", "", 0, ""}, Case{"", "NONE", 1, "ERROR : cannot open .GIF file\n"},
        Case{"", "OLD", 1, "ERROR : not a GIF file\n"},
        Case{"", "TWO", 1, "ERROR : this is not a 16 or 256 colour image\n"},
        Case{"-c -t", "", 1, "input ended before a GIF file name was given\n"},
        Case{"-s -t", "PIC", 1, "input ended before a COL file name was given\n"}}) {
    SCOPED_TRACE(std::string(c.options) + " / " + c.answers);
    const ProcessRun run = runBinary(dir.path(), c.options, c.answers);
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(run.out.ends_with(c.ending)) << run.out;
    EXPECT_EQ(run.err, "");
  }
}

}  // namespace
}  // namespace karvel_test
