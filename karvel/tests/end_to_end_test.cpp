// The karvel binary as a user runs it: answers piped in, everything on
// standard output, the exit status.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

#include "test_support.h"

namespace karvel_test {
namespace {

// Runs the built program in a fresh temporary folder for each test, feeds it its answers, and
// checks exit status, both output streams and the files left behind. Most tests go through
// runBinary, which takes the folder, the options and the text for standard input. The signal test
// starts the process itself, because it must keep the input open and act while the program waits.
// File names typed in one letter case and stored in another occur throughout, since the program is
// expected to match them regardless of case.
TEST(EndToEnd, TranscriptOfAWholeRun) {
  TempDir dir;
  Bytes indices(256 * 256);
  for (std::size_t i = 0; i < indices.size(); ++i) {
    // Columns 0 to 7 get index 0, columns 8 to 15 get 1, and from column 128 the 16 colours
    // repeat. All rows are alike, so the picture has only 16 different tiles.
    indices[i] = std::uint8_t((i % 256) / 8 % 16);  // 32 columns of 8x8 blocks
  }
  writeFile(dir / "STRIPES.GIF", encodeGif(256, 256, 16, indices));
  // A dot takes the picture's name with the new extension. The last dot gives stripes.SET although
  // the answer before it was out.
  const ProcessRun run = runBinary(dir.Path(), "", "stripes . 2 out .\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // 32 x 32 blocks are 1024 tiles; 16 are kept and 1008 dropped as repeats. Prompts and replies
  // share a line because piped answers are not echoed.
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

// Every error path: its exit status, the message on standard output, and on
// standard error one line naming the file as typed and the reason, with a
// hint for the usual picture mistakes.
TEST(EndToEnd, ErrorPathsGiveTheirStatusAndOneLineOnStandardError) {
  TempDir dir;
  writeFile(dir / "PIC.GIF", encodeGif(8, 8, 256, Bytes(64, 3)));
  // Stops after 11 bytes, in the middle of the screen descriptor, which is enough because the
  // version in the first six bytes already rules the file out.
  writeFile(dir / "OLD.GIF", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0x83});
  writeFile(dir / "old89.gif", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0x83});
  // The low three bits of the flags give the table size as 2 to the power of n + 1: 0x80 means 2
  // colours and 0x85 means 64. No picture data follows, as the colour count alone must end the
  // run.
  writeFile(dir / "TWO.GIF", gifHeader(8, 8, 0x80, 2));
  writeFile(dir / "SIXTY4.GIF", gifHeader(8, 8, 0x85, 64));
  writeFile(dir / "WIDE.GIF", encodeGif(300, 10, 256, Bytes(3000, 1)));
  Bytes bare = encodeGif(8, 8, 16, Bytes(64, 1));
  // Clears the flag for a global colour table, then cuts out its 16 x 3 = 48 bytes after the
  // 13-byte header, so that the rest of the file still lines up.
  bare[10] &= 0x7F;
  bare.erase(bare.begin() + 13, bare.begin() + 13 + 48);
  writeFile(dir / "BARE.GIF", bare);
  fs::create_directory(dir / "folder.gif");
  // The error line is expected to show only the first 256 of these 300 characters.
  const std::string longName(300, 'a');
  // Middle part of the 16-colour hint. The picture's own colours come first, then 16 fillers, and
  // the crop keeps 16 entries: for TWO.GIF, 2 + 16 = 18 are cut to 16.
  const std::string pad =
      " -set colorspace sRGB -unique-colors \\( -size 16x1 gradient:'#000000'-'#00000f' \\) "
      "+append -crop 16x1+0+0 +repage pal.png && convert ";
  struct Case {
    std::string options, answers;
    int status;
    // The first is only the tail of standard output, and an empty one matches anything; the second
    // must equal standard error exactly.
    std::string ending, err;
  };
  // The rows share one folder and run in order: the first writes PIC.MAP, which a later row offers
  // as a picture. -s leaves out the map, -c the colours and -t the tile set, so with all three
  // even an empty input ends with status 0. The WIDE row shows that a hint alone does not make a
  // run fail.
  const Case cases[] = {
      {"", "PIC . . .", 0, "Tile set data written to file PIC.SET\n", ""},
      {"-s -c -t", "", 0, "", ""},
      {"", "NONE", 1, "ERROR : cannot open .GIF file\n",
       "karvel: NONE.GIF: No such file or directory\n"},
      {"", "folder.gif", 1, "ERROR : cannot open .GIF file\n",
       "karvel: folder.gif: Is a directory\n"},
      {"", longName, 1, "Error: GIF file name longer than 255 characters\n",
       "karvel: " + longName.substr(0, 256) + ".GIF: file name longer than 255 characters\n"},
      {"", "OLD", 1, "ERROR : not a GIF file\n",
       "karvel: OLD.GIF: GIF89a picture; only GIF87a is read\n"
       "karvel: hint: make a GIF87a: convert OLD.GIF GIF87:out.gif\n"},
      // The hint's command names the file as it is on disk.
      {"", "OLD89", 1, "ERROR : not a GIF file\n",
       "karvel: OLD89.GIF: GIF89a picture; only GIF87a is read\n"
       "karvel: hint: make a GIF87a: convert old89.gif GIF87:out.gif\n"},
      {"", "PIC.MAP", 1, "ERROR : not a GIF file\n",
       "karvel: PIC.MAP: not a GIF87a picture (it does not begin with \"GIF87a\")\n"},
      {"", "TWO", 1, "ERROR : this is not a 16 or 256 colour image\n",
       "karvel: TWO.GIF: 2 colours in its table; only 16 or 256 are read\n"
       "karvel: hint: pad the colour table to 16 entries: convert TWO.GIF" +
           pad + "TWO.GIF -set colorspace sRGB +dither -remap pal.png GIF87:out.gif\n"},
      {"", "SIXTY4", 1, "ERROR : this is not a 16 or 256 colour image\n",
       "karvel: SIXTY4.GIF: 64 colours in its table; only 16 or 256 are read\n"
       "karvel: hint: pad the colour table to 256 entries: convert SIXTY4.GIF -set colorspace "
       "sRGB -unique-colors \\( -size 256x1 gradient:'#000000'-'#0000ff' \\) +append -crop "
       "256x1+0+0 +repage pal.png && convert SIXTY4.GIF -set colorspace sRGB +dither -remap "
       "pal.png GIF87:out.gif\n"},
      {"-c -t", "", 1, "input ended before a GIF file name was given\n",
       "karvel: standard input: ended before a GIF file name was given\n"},
      {"-s -t", "PIC", 1, "input ended before a COL file name was given\n",
       "karvel: standard input: ended before a COL file name was given\n"},
      {"-c -t", "PIC nowhere/out", 1, "Error: cannot open file nowhere/out.MAP\n\n",
       "karvel: nowhere/out.MAP: No such file or directory\n"},
      {"-c -t", "PIC pic.gif", 1, "Error: cannot open file pic.gif\n\n",
       "karvel: pic.gif: is the GIF picture PIC.GIF\n"},
      {"-s -t", "BARE .", 1, "BARE.GIF has no global colour table\n\n",
       "karvel: BARE.COL: not written: BARE.GIF has no global colour table\n"},
      {"-s -t", "WIDE .", 0, "Colour palette data written to file WIDE.COL\n",
       "karvel: hint: WIDE.GIF: 300x10 pixels; only the top-left 256x256 are converted (to scale "
       "it down: convert WIDE.GIF -sample 256x256 GIF87:out.gif)\n"},
  };
  for (const Case& c : cases) {
    // Cut to 20 characters so that the 300-character name does not flood the trace.
    SCOPED_TRACE(c.options + " / " + c.answers.substr(0, 20));
    const ProcessRun run = runBinary(dir.Path(), c.options, c.answers);
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(run.out.ends_with(c.ending)) << run.out;
    EXPECT_EQ(run.err, c.err);
  }
}

// The program needs nothing around it: no shared library, no environment,
// no user or host name service. The picture is found whatever the case of
// its typed name, and outputs that are there already are replaced.
TEST(EndToEnd, RunsWithAnEmptyEnvironment) {
#ifdef KARVEL_STATIC
  // No program header of the ELF file names an interpreter (PT_INTERP).
  const Bytes binary = readFile(KARVEL_BINARY);
  auto number = [&](std::size_t at, int bytes) {
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
      value = value << 8 | binary.at(at + std::size_t(i));
    }
    return std::size_t(value);
  };
  const std::size_t headers = number(32, 8), size = number(54, 2), count = number(56, 2);
  ASSERT_GT(count, 0u);
  for (std::size_t i = 0; i < count; ++i) {
    EXPECT_NE(number(headers + i * size, 4), 3u) << "asks for the dynamic loader";
  }
#endif
  TempDir dir;
  writeFile(dir / "Pic.gif", encodeGif(16, 16, 16, Bytes(256, 5)));
  writeFile(dir / "PIC.MAP", Bytes{1, 2, 3});
  writeFile(dir / "answers.txt", Bytes{'p', 'I', 'c', ' ', '.', ' ', '1', ' ', '.', ' ', '.'});
  const int status = shell("cd " + dir.Path().string() +
                           " && env -i " KARVEL_BINARY " < answers.txt > out.txt 2> err.txt");
  EXPECT_EQ(status, 0);
  const Bytes out = readFile(dir / "out.txt");
  EXPECT_TRUE(
      std::string(out.begin(), out.end()).ends_with("Tile set data written to file pIc.SET\n"))
      << std::string(out.begin(), out.end());
  EXPECT_EQ(readFile(dir / "err.txt"), Bytes{});
  EXPECT_EQ(readFile(dir / "PIC.MAP").size(), 2048u);
}

TEST(EndToEnd, HelpAndVersionAskNothing) {
  TempDir dir;
  for (const std::string option : {"--help", "--version"}) {
    const ProcessRun run = runBinary(dir.Path(), option, "");
    EXPECT_EQ(run.status, 0) << option;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.out.starts_with(option == "--help" ? "Usage: karvel [-s] [-c] [-t] [-f]"
                                                       : "karvel 1\n"))
        << run.out;
    // Standard input is empty here, so a prompt would show that the option had not ended the run
    // early enough.
    EXPECT_EQ(run.out.find("GIF filename >"), std::string::npos);
  }
}

TEST(EndToEnd, AFolderNamedAsTheMapFailsBeforeThePaletteIsAskedFor) {
  TempDir dir;
  // 16 colours, because the palette question comes up for such a picture but not for one with 256.
  writeFile(dir / "PIC.GIF", encodeGif(8, 8, 16, Bytes(64, 3)));
  fs::create_directory(dir / "pic.map");
  // The answers hold no palette number. If the question came after all, it would swallow the dot
  // meant for the COL file and the output below would differ.
  const ProcessRun run = runBinary(dir.Path(), "", "PIC . . .\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(
      run.out.ends_with("\nMAP Filename >Error: cannot open file PIC.MAP\n\n"
                        "COL Filename >Colour palette data written to file PIC.COL\n"
                        "\nSET Filename >Tile set data written to file PIC.SET\n"))
      << run.out;
  // The run still writes the other two files, but its exit status stays 1.
  EXPECT_EQ(run.err, "karvel: PIC.MAP: Is a directory\n");
  EXPECT_TRUE(fs::is_directory(dir / "pic.map"));
}

// A stop signal while KARVEL waits at the palette prompt, its map file open:
// the old map stays, no temporary file is left, and the signal ends the run.
TEST(EndToEnd, AStopSignalAtAPromptLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  writeFile(dir / "PIC.GIF", encodeGif(8, 8, 16, Bytes(64, 3)));
  writeFile(dir / "PIC.MAP", Bytes{1, 2, 3});
  // All three signals use the same folder, so each pass also relies on the one before having left
  // it unchanged.
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signalNumber);
    int input[2], output[2];
    ASSERT_EQ(pipe(input), 0);
    ASSERT_EQ(pipe(output), 0);
    const pid_t child = fork();
    if (child == 0) {
      dup2(input[0], 0);
      dup2(output[1], 1);
      // The child gives up the parent's ends of both pipes; with its own copy of the write end
      // open, its standard input could never reach an end.
      close(input[1]);
      close(output[0]);
      if (chdir(dir.Path().c_str()) == 0) {
        execl(KARVEL_BINARY, "karvel", static_cast<char*>(nullptr));
      }
      // _exit skips the exit handlers and the flushing of buffers that the child copied from the
      // test process.
      _exit(127);
    }
    close(input[0]);
    // Without this the parent itself would hold the output pipe open, and if the child died early,
    // read would wait forever instead of returning 0.
    close(output[1]);
    // Answers only the first two questions. The pipe stays open until the child has been reaped,
    // so the program waits for the palette number and does not see the end of its input.
    const std::string answers = "PIC .\n";
    ASSERT_EQ(write(input[1], answers.data(), answers.size()), ssize_t(answers.size()));
    std::string out;
    char chunk[256];
    // One read may return only part of the text, so the pieces are collected until the prompt is
    // complete. Sending the signal sooner could hit the program before it has opened the map.
    while (!out.ends_with("Palette (1..8) >")) {
      const ssize_t got = read(output[0], chunk, sizeof chunk);
      ASSERT_GT(got, 0) << out;
      out.append(chunk, std::size_t(got));
    }
    kill(child, signalNumber);
    int status = 0;
    waitpid(child, &status, 0);
    close(input[1]);
    close(output[0]);
    // True only if the signal itself ended the process; a handler that cleans up and then calls
    // exit with some status would not pass.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << status;
    EXPECT_EQ(readFile(dir / "PIC.MAP"), (Bytes{1, 2, 3}));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
      names.push_back(entry.path().filename().string());
    }
    // A directory iterator returns entries in no fixed order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"PIC.GIF", "PIC.MAP"}));
  }
}

}  // namespace
}  // namespace karvel_test
