// writeFileData: the prompts, the names, the palette answer, the three file
// layouts and what happens when a prompt gets no answer or a file fails.
#include <gtest/gtest.h>

#include <algorithm>

#include "karvel.h"
#include "snes_preview.h"
#include "test_support.h"

namespace karvel_test {
namespace {

constexpr const char* kBanner = "\nKARVEL    Version 1   23/11/93\n\nGIF filename >";

// A run inside a temporary folder that holds PIC.GIF.
class OutputFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The answers are relative names, so the run has to take place inside the folder. The current
    // path belongs to the whole process, which is why TearDown puts it back before the folder
    // object is destroyed.
    previous_ = fs::current_path();
    fs::current_path(dir_.Path());
  }
  void TearDown() override { fs::current_path(previous_); }

  // 16x8 pixels: tile 1 is tile 0 mirrored left-to-right.
  void writePicture(int colours, bool colourTable = true) {
    indices_.assign(16 * 8, 0);
    Bytes& indices = indices_;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        // In row 0 column 0 gets 0 and column 7 gets 21 % colours, so tile 0 is not its own mirror
        // image and a missing flip bit would show.
        indices[y * 16 + x] = std::uint8_t((x * 3 + y * 5) % colours);
        indices[y * 16 + 15 - x] = indices[y * 16 + x];
      }
    }
    Bytes gif = encodeGif(16, 8, colours, indices);
    // The writer's own colour 0 is (0, 255, 0). Three different components let a test see a
    // swapped order.
    gif[13] = 255;  // colour 0 is (255, 128, 64)
    gif[14] = 128;
    gif[15] = 64;
    if (!colourTable) {
      // As in a real file without a table, the flag is cleared and the entries go too, so that the
      // image descriptor follows the screen descriptor directly.
      gif[10] &= 0x7F;
      gif.erase(gif.begin() + 13, gif.begin() + 13 + 3 * colours);
    }
    writeFile(dir_ / "PIC.GIF", gif);
  }

  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_.Path())) {
      names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no fixed order. Sorting puts capitals before small letters, so the
    // expected lists have "PIC.GIF" ahead of "pic.COL".
    std::sort(names.begin(), names.end());
    return names;
  }

  Bytes file(const std::string& name) const { return readFile(dir_ / name); }

  // Back to the folder as the fixture made it, between the cases of a table.
  void removeAllButTheGif() const {
    for (const std::string& name : files()) {
      if (name != "PIC.GIF") {
        fs::remove(dir_ / name);
      }
    }
  }

  TempDir dir_;
  fs::path previous_;
  Bytes indices_;  // the picture's colour indices, 16 a row
};

TEST_F(OutputFiles, NamesFromTheAnswers) {
  writePicture(16);
  struct Case {
    const char* answers;
    std::vector<std::string> files;
  };
  // An answer that begins with a dot takes the picture's name as typed, with the extension of that
  // output, so ".X" gives PIC.SET. A name without a dot gets the extension, and one with a dot is
  // kept, as in "a.b.c" and "d.". Typing "pic" still finds PIC.GIF.
  const std::vector<Case> cases = {
      {"pic . 1 . .", {"PIC.GIF", "pic.COL", "pic.MAP", "pic.SET"}},
      {"PIC.GIF OUT 1 OUT.BIN .X", {"OUT.BIN", "OUT.MAP", "PIC.GIF", "PIC.SET"}},
      {"PIC a.b.c 1 c d.", {"PIC.GIF", "a.b.c", "c.COL", "d."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    removeAllButTheGif();
    const KarvelRun run = runKarvel({}, c.answers);
    EXPECT_EQ(run.status, 0) << run.transcript;
    EXPECT_EQ(files(), c.files);
  }
}

TEST_F(OutputFiles, PaletteNumberAnswers) {
  writePicture(16);
  struct Case {
    const char* answer;
    int palette;
  };
  // Answers 1 to 8 are stored as 0 to 7, so "3" gives 2. Numbers outside the range go to the
  // nearest end: "-5" gives 0 and "12" gives 7.
  for (const Case& c :
       {Case{"3", 2}, Case{"1", 0}, Case{"0", 0}, Case{"-5", 0}, Case{"12", 7}, Case{"+8", 7}}) {
    SCOPED_TRACE(c.answer);
    const KarvelRun run = runKarvel({"-c", "-t"}, std::string("PIC . ") + c.answer + "\n");
    EXPECT_EQ(run.status, 0);
    const Bytes map = file("PIC.MAP");
    ASSERT_EQ(map.size(), 2048u);
    for (int i = 0; i < 1024; ++i) {
      // An entry is a 16-bit word, low byte first. The palette is in bits 10 to 12, which are bits
      // 2 to 4 of the high byte.
      ASSERT_EQ((map[2 * i + 1] >> 2) & 7, c.palette) << "entry " << i;
    }
  }
}

TEST_F(OutputFiles, WordThatIsNotANumberStaysForTheNextPrompt) {
  writePicture(16);
  const KarvelRun run = runKarvel({"-t"}, "PIC . OUT\n");
  EXPECT_EQ(run.status, 0);
  // The answers are not echoed, so the next message follows the prompt on the same line. "OUT"
  // answers the palette prompt with no number and is then read again as the COL name.
  EXPECT_NE(run.transcript.find("Palette (1..8) >Screen tile map written to file PIC.MAP\n\n"
                                "COL Filename >Colour palette data written to file OUT.COL\n"),
            std::string::npos)
      << run.transcript;
  const Bytes map = file("PIC.MAP");
  // With no number given, the palette bits stay at 0.
  EXPECT_EQ(map[1] & 0x1C, 0);
}

TEST_F(OutputFiles, LayoutsOfTheThreeFiles) {
  for (int colours : {16, 256}) {
    SCOPED_TRACE(colours);
    writePicture(colours);
    // A 256-colour picture gets no palette prompt, so it needs one answer fewer. A spare one would
    // be taken for the next file name.
    const KarvelRun run = runKarvel({}, colours == 16 ? "PIC . 4 . ." : "PIC . . .");
    ASSERT_EQ(run.status, 0) << run.transcript;
    EXPECT_EQ(run.transcript.find("Palette") != std::string::npos, colours == 16);

    const Bytes map = file("PIC.MAP");
    ASSERT_EQ(map.size(), 2048u);
    // Answer 4 is stored as 3, and 3 << 2 is 0x0C. Cell 1 adds 0x40, the left-to-right flip, which
    // makes its high byte 0x4C.
    const std::uint8_t palette = colours == 16 ? 3 << 2 : 0;
    // Cell 0 is tile 0, cell 1 draws it mirrored left-to-right, cell 2 is
    // the first blank tile, and every later cell draws that one.
    EXPECT_EQ((Bytes{map[0], map[1], map[2], map[3], map[4], map[5]}),
              (Bytes{0, palette, 0, std::uint8_t(palette | 0x40), 1, palette}));
    for (int i = 3; i < 1024; ++i) {
      ASSERT_EQ(map[2 * i], 1);
      ASSERT_EQ(map[2 * i + 1], palette);
    }

    const Bytes col = file("PIC.COL");
    ASSERT_EQ(col.size(), 2u * colours);
    // (255, 128, 64) at 5 bits each is 31, 16 and 8. 31 + (16 << 5) + (8 << 10) is 0x221F, stored
    // low byte first.
    EXPECT_EQ(col[0], 0x1F);
    EXPECT_EQ(col[1], 0x22);
    const Bytes gif = file("PIC.GIF");
    for (int i = 1; i < colours; ++i) {
      const unsigned word =
          (gif[13 + 3 * i] >> 3) | (gif[14 + 3 * i] >> 3) << 5 | (gif[15 + 3 * i] >> 3) << 10;
      ASSERT_EQ(col[2 * i] | col[2 * i + 1] << 8, word) << "colour " << i;
    }

    const Bytes set = file("PIC.SET");
    const std::size_t tileBytes = colours == 16 ? 32 : 64;
    // Two tiles are left: the drawn one and the blank one. The mirrored tile is not stored, as the
    // map draws it from tile 0.
    ASSERT_EQ(set.size(), 2 * tileBytes);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        ASSERT_EQ(snes_preview::tilePixel(set, colours == 16 ? 4 : 8, x, y), indices_[y * 16 + x]);
      }
    }
    // Colour index 0 sets no bit in any plane, so the blank tile is all zero bytes.
    EXPECT_TRUE(std::all_of(set.begin() + std::ptrdiff_t(tileBytes), set.end(),
                            [](std::uint8_t b) { return b == 0; }));
  }
}

TEST_F(OutputFiles, WithoutScreenMapTheColourPromptFollowsTheCounts) {
  writePicture(16);
  const KarvelRun run = runKarvel({"-s"}, "PIC . .");
  // The palette number only goes into the map, so without a map a 16-colour picture is not asked
  // for one. The counts add up to the 1024 cells of the screen.
  EXPECT_EQ(run.transcript, std::string(kBanner) +
                                "\n1022 tiles have been optimised\n2 tiles in picture\n"
                                "COL Filename >Colour palette data written to file PIC.COL\n"
                                "\nSET Filename >Tile set data written to file PIC.SET\n");
}

TEST_F(OutputFiles, InputEndingAtAPromptWritesNothingForIt) {
  writePicture(16);
  struct Case {
    const char* answers;
    std::vector<std::string> files;
    const char* ending;
  };
  // Spaces and line breaks around a word do not count as answers. A missing palette number is no
  // error: in the third case OUT.MAP is still written and the run fails only at the COL prompt.
  // Files finished before the input ended stay on disk.
  const std::vector<Case> cases = {
      {"", {"PIC.GIF"}, "GIF filename >Error: input ended before a GIF file name was given\n"},
      {" \n PIC \n",
       {"PIC.GIF"},
       "\nMAP Filename >Error: input ended before a MAP file name was given\n"},
      {"PIC OUT",
       {"OUT.MAP", "PIC.GIF"},
       "Palette (1..8) >Screen tile map written to file OUT.MAP\n\n"
       "COL Filename >Error: input ended before a COL file name was given\n"},
      {"PIC . 2 .",
       {"PIC.COL", "PIC.GIF", "PIC.MAP"},
       "\nSET Filename >Error: input ended before a SET file name was given\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    removeAllButTheGif();
    const KarvelRun run = runKarvel({}, c.answers);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.transcript.ends_with(c.ending)) << run.transcript;
    EXPECT_EQ(files(), c.files);
  }
}

TEST_F(OutputFiles, FileThatCannotBeOpenedLetsTheNextOutputBeAskedFor) {
  writePicture(16);
  // One answer for each output is enough although the picture has 16 colours: when the map cannot
  // be opened, the palette number is not asked for.
  const KarvelRun run = runKarvel({}, "PIC nodir/OUT nodir/OUT nodir/OUT");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(
      run.transcript.ends_with("\nMAP Filename >Error: cannot open file nodir/OUT.MAP\n\n"
                               "COL Filename >Error: cannot open file nodir/OUT.COL\n\n"
                               "\nSET Filename >Error: cannot open file nodir/OUT.SET\n"))
      << run.transcript;
  EXPECT_EQ(files(), std::vector<std::string>{"PIC.GIF"});
}

TEST_F(OutputFiles, AnOutputThatIsThePictureIsRefused) {
  writePicture(256);
  fs::create_symlink("PIC.GIF", dir_ / "link.gif");
  const std::string absolute = (dir_.Path() / "Pic.Gif").string();
  // The picture must be recognised by its own name, in other letter case, by an absolute path and
  // through a symbolic link. Were one of these missed, the map would overwrite the picture that
  // the run was made from.
  for (const std::string& name :
       {std::string("PIC.GIF"), std::string("pic.gif"), absolute, std::string("LINK.GIF")}) {
    SCOPED_TRACE(name);
    // 256 colours keep the palette prompt out, so the same name goes to each of the three outputs.
    const KarvelRun run = runKarvel({}, "PIC " + name + " " + name + " " + name);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.transcript.ends_with("\nMAP Filename >Error: cannot open file " + name +
                                         "\n\nCOL Filename >Error: cannot open file " + name +
                                         "\n\n\nSET Filename >Error: cannot open file " + name +
                                         "\n"))
        << run.transcript;
    EXPECT_EQ(files(), (std::vector<std::string>{"PIC.GIF", "link.gif"}));
  }
}

TEST_F(OutputFiles, NameOver255CharactersIsRefused) {
  writePicture(256);
  // 252 characters are within the limit, but ".MAP" makes them 256, so the length must be judged
  // after the extension is added.
  const std::string longName(252, 'n');
  const KarvelRun run = runKarvel({}, "PIC " + longName + " . .");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.transcript.find("MAP Filename >Error: MAP file name longer than 255 characters\n"
                                "COL Filename >Colour palette data written to file PIC.COL\n"),
            std::string::npos)
      << run.transcript;
  // The refused map does not stop the run: the remaining two answers still reach their own
  // prompts.
  EXPECT_EQ(files(), (std::vector<std::string>{"PIC.COL", "PIC.GIF", "PIC.SET"}));

  // A refused picture name does end the run, since there is nothing to convert. The last message
  // is the one for this prompt.
  const KarvelRun longGif = runKarvel({}, std::string(256, 'g') + " . . .");
  EXPECT_EQ(longGif.status, 1);
  EXPECT_TRUE(longGif.transcript.ends_with(
      "GIF filename >Error: GIF file name longer than 255 characters\n"));
}

TEST_F(OutputFiles, PictureWithoutColourTableGetsNoPaletteFile) {
  writePicture(16, false);
  // The map and the tiles hold only colour indices, so both can be written without a table. Just
  // the palette file is left out, and that alone makes the status 1.
  const KarvelRun run = runKarvel({}, "PIC . 1 . .");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.transcript.find("COL Filename >Error: cannot write PIC.COL: PIC.GIF has no global "
                                "colour table\n\n\nSET Filename >Tile set data written to file "
                                "PIC.SET\n"),
            std::string::npos)
      << run.transcript;
  EXPECT_EQ(files(), (std::vector<std::string>{"PIC.GIF", "PIC.MAP", "PIC.SET"}));
}

TEST_F(OutputFiles, ExistingOutputIsReplaced) {
  writePicture(256);
  // The old file is longer than a map and its name differs from the answer in letter case. The run
  // must reuse that file instead of adding PIC.MAP beside it, and a size of 2048 shows that
  // nothing of the old 5000 bytes is left.
  writeFile(dir_ / "pic.map", Bytes(5000, 0xEE));
  const KarvelRun run = runKarvel({"-c", "-t"}, "PIC PIC.MAP");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(files(), (std::vector<std::string>{"PIC.GIF", "pic.map"}));
  EXPECT_EQ(file("pic.map").size(), 2048u);
}

TEST_F(OutputFiles, GifThatCannotBeOpened) {
  const KarvelRun run = runKarvel({}, "MISSING . . .");
  EXPECT_EQ(run.status, 1);
  // The run ends here, before any count or output prompt is printed.
  EXPECT_EQ(run.transcript, std::string(kBanner) + "ERROR : cannot open .GIF file\n");
}

}  // namespace
}  // namespace karvel_test
