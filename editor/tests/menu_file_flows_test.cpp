// The file menu and its dialogs, driven end to end through the built editor
// by input scripts.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <set>
#include <thread>

#include "files_db_reader.h"
#include "files_temp_dir.h"
#include "menu_script_run.h"

namespace mozaiq {
namespace {

using testing::ReadBytes;
using testing::ReadDbSource;
using testing::ReadText;
using testing::ScriptedEditor;
using testing::TempDir;
using testing::WriteBytes;

// "Press Any Key to Begin." takes the first key.
constexpr const char* kBegin = "key Enter\n";
// Leaves the menu, then ends the editor.
constexpr const char* kLeaveAndQuit = "key e\nkey Esc\n";

// The seed is fixed and mt19937 yields the same sequence everywhere, so a failure can be repeated
// with the same bytes.
std::vector<std::uint8_t> RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(size);
  for (auto& byte : bytes) {
    byte = static_cast<std::uint8_t>(random());
  }
  return bytes;
}

// Names are compared as stored, case included, so a test that checks the whole set also notices a
// file left behind or created under another spelling.
std::set<std::string> FilesIn(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

std::string NameDialog(char key, const std::string& name) {
  return std::string("key ") + key + "\ntype " + name + "\nkey Enter\n";
}

// A left click on tile t of the tile set area.
std::string SelectTile(int t) {
  // Tiles stand 16 to a row, 8 pixels apart, from (6, 66), and 3 more pixels reach inside the
  // tile. Tile 5 gives (49, 69).
  const int x = 6 + 8 * (t % 16) + 3;
  const int y = 66 + 8 * (t / 16) + 3;
  return "mouse " + std::to_string(x) + " " + std::to_string(y) +
         "\ndown left\nwait 2\nup left\nwait 2\n";
}

TEST(FileMenuFlow, TileSetTravelsThroughTheMenuWhateverTheCase) {
  TempDir dir;
  // The source is ten bytes longer than a full tile set of 4096, so the saved copy must hold just
  // the first 4096 bytes.
  const auto source = RandomBytes(4096 + 10, 1);
  WriteBytes(dir / "pattern.bin", source);
  ScriptedEditor editor;
  ASSERT_EQ(
      editor.Run(dir.Path(), std::string(kBegin) + "key f\n" + NameDialog('1', "pattern.bin") +
                                 NameDialog('2', "copy.bin") + NameDialog('3', "copy.asm") +
                                 kLeaveAndQuit),
      0)
      << editor.Errors();
  const auto copy = ReadBytes(dir / "COPY.BIN");
  EXPECT_EQ(copy, std::vector<std::uint8_t>(source.begin(), source.begin() + 4096));
  EXPECT_EQ(ReadDbSource(ReadText(dir / "COPY.ASM")), copy);
  // The load finds the lower case file although the name field turns letters to upper case; new
  // files take the upper case name.
  EXPECT_EQ(FilesIn(dir), (std::set<std::string>{"pattern.bin", "COPY.BIN", "COPY.ASM"}));
}

// Names typed with codes beyond ASCII (130 is é) are UTF-8 on disk; only a
// to z change case.
TEST(FileMenuFlow, TypedNamesBeyondAsciiAreUtf8OnDisk) {
  TempDir dir;
  const auto source = RandomBytes(4096, 4);
  WriteBytes(dir / "caf\xc3\xa9.bin", source);
  ScriptedEditor editor;
  ASSERT_EQ(
      editor.Run(dir.Path(), std::string(kBegin) + "key f\n" + NameDialog('1', "caf\xc3\xa9.bin") +
                                 "key 2\ntype \xc3\xa9.bin\n" + editor.Dump("typed") +
                                 "key Enter\n" + kLeaveAndQuit),
      0)
      << editor.Errors();
  // The letter takes one screen cell, code 0x82 (130), while its name on disk uses the two bytes
  // \xc3\xa9.
  EXPECT_EQ(editor.ScreenText("typed", 4, 20, 11), "TFILE:\x82.BIN");
  EXPECT_EQ(ReadBytes(dir / "\xc3\xa9.BIN"), source);
  EXPECT_EQ(FilesIn(dir), (std::set<std::string>{"caf\xc3\xa9.bin", "\xc3\xa9.BIN"}));
}

// Tile 5 is selected before the menu opens. "!" puts the 16 bytes into that tile, and "@" saves
// tiles 0 to 5, so the file is 80 zero bytes followed by the loaded 16.
TEST(FileMenuFlow, UnlistedKeysLoadFromAndSaveUpToTheSelectedTile) {
  TempDir dir;
  const auto tile = RandomBytes(16, 2);
  WriteBytes(dir / "ONE.BIN", tile);
  ScriptedEditor editor;
  ASSERT_EQ(editor.Run(dir.Path(), std::string(kBegin) + SelectTile(5) + "key f\n" +
                                       NameDialog('!', "one.bin") + NameDialog('@', "upto.bin") +
                                       kLeaveAndQuit),
            0)
      << editor.Errors();
  auto expected = std::vector<std::uint8_t>(5 * 16, 0);
  expected.insert(expected.end(), tile.begin(), tile.end());
  EXPECT_EQ(ReadBytes(dir / "UPTO.BIN"), expected);
}

// The default 32 x 32 map is 1024 bytes with no header, so the binary save must equal the input
// byte for byte. The source text save must read back to the same bytes.
TEST(FileMenuFlow, MapTravelsThroughTheMenu) {
  TempDir dir;
  const auto map = RandomBytes(1024, 3);
  WriteBytes(dir / "Level.Map", map);
  ScriptedEditor editor;
  ASSERT_EQ(editor.Run(dir.Path(), std::string(kBegin) + "key f\n" + NameDialog('5', "level.map") +
                                       NameDialog('6', "out.map") + NameDialog('7', "out.asm") +
                                       kLeaveAndQuit),
            0)
      << editor.Errors();
  EXPECT_EQ(ReadBytes(dir / "OUT.MAP"), map);
  EXPECT_EQ(ReadDbSource(ReadText(dir / "OUT.ASM")), map);
}

TEST(FileMenuFlow, EitherCaseOfYOverwrites) {
  for (const char* answer : {"Y", "n", "N", "y"}) {
    TempDir dir;
    WriteBytes(dir / "Old.Bin", {'k', 'e', 'e', 'p'});
    ScriptedEditor editor;
    ASSERT_EQ(editor.Run(dir.Path(), std::string(kBegin) + "key f\n" + NameDialog('2', "old.bin") +
                                         editor.Dump("question") + "key " + answer + "\n" +
                                         kLeaveAndQuit),
              0)
        << answer << editor.Errors();
    EXPECT_EQ(editor.ScreenText("question", 10, 20, 9), "Saving...");
    EXPECT_EQ(editor.ScreenText("question", 12, 20, 12), "File Exists!");
    EXPECT_EQ(editor.ScreenText("question", 14, 20, 17), "Overwrite ? (Y/N)");
    const auto bytes = ReadBytes(dir / "Old.Bin");
    if (std::string(answer) == "y" || std::string(answer) == "Y") {
      EXPECT_EQ(bytes, std::vector<std::uint8_t>(4096, 0)) << answer;
    } else {
      EXPECT_EQ(bytes, (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'})) << answer;
    }
    EXPECT_EQ(FilesIn(dir), std::set<std::string>{"Old.Bin"}) << answer;
  }
}

TEST(FileMenuFlow, EmptyFileIsNotFoundAndIsReplacedWithoutAQuestion) {
  TempDir dir;
  WriteBytes(dir / "EMPTY.BIN", {});
  ScriptedEditor editor;
  // A question would take "e" as its answer and leave the menu open, so the
  // script would run out before the editor ends.
  ASSERT_EQ(editor.Run(dir.Path(), std::string(kBegin) + "key f\n" + NameDialog('1', "empty.bin") +
                                       editor.Dump("load") + "key x\n" +
                                       NameDialog('2', "empty.bin") + kLeaveAndQuit),
            0)
      << editor.Errors();
  EXPECT_EQ(editor.ScreenText("load", 10, 20, 10), "Loading...");
  EXPECT_EQ(editor.ScreenText("load", 12, 20, 15), "File Not Found.");
  // The file had no bytes before, so a full 4096 shows that the save went ahead without asking.
  EXPECT_EQ(ReadBytes(dir / "EMPTY.BIN").size(), 4096u);
}

// An empty name makes a load report "File Not Found." and wait, while a save goes back to the menu
// without a message and creates no file.
TEST(FileMenuFlow, EmptyNames) {
  TempDir dir;
  ScriptedEditor editor;
  ASSERT_EQ(editor.Run(dir.Path(), std::string(kBegin) + "key f\nkey 5\nkey Enter\n" +
                                       editor.Dump("load") + "down left\nwait 1\nup left\n" +
                                       editor.Dump("menu") + "key 6\nkey Enter\n" +
                                       editor.Dump("save") + kLeaveAndQuit),
            0)
      << editor.Errors();
  EXPECT_EQ(editor.ScreenText("load", 2, 20, 14), "Load Map File:");
  EXPECT_EQ(editor.ScreenText("load", 12, 20, 15), "File Not Found.");
  // The left button ends the wait; the save returns at once to the menu.
  for (const char* dump : {"menu", "save"}) {
    EXPECT_EQ(editor.ScreenText(dump, 2, 20, 19), "1. Load Tile Binary") << dump;
    EXPECT_EQ(editor.ScreenText(dump, 10, 20, 18), "5. Load Map Binary") << dump;
    EXPECT_EQ(editor.ScreenText(dump, 12, 20, 18), "6. Save Map Binary") << dump;
  }
  EXPECT_TRUE(FilesIn(dir).empty());
}

// Esc does not cancel the dialog. It accepts the name typed so far, so the untouched map is saved
// as 1024 zero bytes.
TEST(FileMenuFlow, EscEndsTheNameLikeEnter) {
  TempDir dir;
  ScriptedEditor editor;
  ASSERT_EQ(editor.Run(dir.Path(), std::string(kBegin) + "key f\nkey 6\ntype esc.map\n" +
                                       editor.Dump("typed") + "key Esc\n" + editor.Dump("menu") +
                                       kLeaveAndQuit),
            0)
      << editor.Errors();
  EXPECT_EQ(editor.ScreenText("typed", 4, 20, 13), "MFILE:ESC.MAP");
  EXPECT_EQ(editor.ScreenText("menu", 16, 20, 5), "E)xit");
  EXPECT_EQ(ReadBytes(dir / "ESC.MAP"), std::vector<std::uint8_t>(1024, 0));
}

TEST(FileMenuFlow, IgnoredKeysKeepTheMenuAndEscLeavesIt) {
  TempDir dir;
  ScriptedEditor editor;
  // Upper case "E" and "x" leave the file menu open, and "3" leaves the map menu open. Each menu
  // then takes one Esc to close, and the last Esc ends the editor.
  ASSERT_EQ(editor.Run(dir.Path(), std::string(kBegin) + editor.Dump("before") +
                                       "key f\nkey E\nkey x\n" + editor.Dump("file") +
                                       "key Esc\nkey m\nkey 3\n" + editor.Dump("map") +
                                       "key Esc\n" + editor.Dump("after") + "key Esc\n"),
            0)
      << editor.Errors();
  EXPECT_EQ(editor.ScreenText("file", 8, 20, 17), "4. File Directory");
  EXPECT_EQ(editor.ScreenText("map", 6, 20, 11), "3. Goto X,Y");
  // Comparing the full dumps shows that both menus gave back the editing screen exactly as it
  // stood before.
  EXPECT_EQ(ReadBytes(editor.DumpFile("after")), ReadBytes(editor.DumpFile("before")));
  EXPECT_TRUE(FilesIn(dir).empty());
}

TEST(FileMenuFlow, SaveThatCannotCompleteSaysSoAndKeepsTheOldFile) {
  TempDir dir;
  WriteBytes(dir / "OLD.ASM", {'o', 'l', 'd'});
  ScriptedEditor editor;
  // A 254 x 254 map as source text is about 200 000 bytes; the run may write
  // 100 000, enough for the screen dump.
  const std::string script =
      std::string(kBegin) + "key m\nkey 2\ntype 254\nkey Enter\ntype 254\nkey Enter\nkey e\n" +
      "key f\n" + NameDialog('7', "old.asm") + "key y\n" + editor.Dump("failed") + "key x\n" +
      NameDialog('6', "map.map") + kLeaveAndQuit;
  // The map takes 254 * 254 = 64516 bytes, so its binary save fits under the limit of 100000 that
  // stops the source text. The "y" in the script answers the overwrite question, since OLD.ASM
  // already exists.
  ASSERT_EQ(editor.Run(dir.Path(), script, {"64738"}, 100000), 0) << editor.Errors();
  EXPECT_EQ(editor.ScreenText("failed", 12, 20, 12), "Save Failed.");
  EXPECT_EQ(editor.ScreenText("failed", 14, 20, 17), std::string(17, ' '));  // the question
  // The old bytes survive although overwriting was agreed to, so a failed save must not destroy
  // the file it was to replace. The folder check below also rules out a partial file left behind.
  EXPECT_EQ(ReadBytes(dir / "OLD.ASM"), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
  // The session went on: the map still saves where it fits.
  EXPECT_EQ(FilesIn(dir), (std::set<std::string>{"MAP.MAP", "OLD.ASM"}));
  EXPECT_EQ(ReadBytes(dir / "MAP.MAP").size(), 254u * 254u);
  // rfind with position 0 matches only at the start of the text, so the message's opening is fixed
  // while the reason after it may vary.
  EXPECT_EQ(editor.Errors().rfind("mozaiq: OLD.ASM: cannot write: ", 0), 0u) << editor.Errors();
}

// A FIFO is neither loaded nor replaced, and never opened: nothing waits
// for a writer or a reader. Were the editor to wait, a writer opens it.
TEST(FileMenuFlow, AFifoIsNotFoundAndNotSaved) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "PIPE").c_str(), 0666), 0);
  std::atomic<bool> ended = false;
  std::atomic<bool> waited = false;
  std::thread unblock([&] {
    while (!ended) {
      const int fd = ::open((dir / "PIPE").c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        waited = true;
        ::close(fd);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  ScriptedEditor editor;
  const int status =
      editor.Run(dir.Path(), std::string(kBegin) + "key f\n" + NameDialog('5', "pipe") +
                                 editor.Dump("load") + "key x\n" + NameDialog('2', "pipe") +
                                 editor.Dump("save") + "key x\n" + kLeaveAndQuit);
  ended = true;
  unblock.join();
  ASSERT_EQ(status, 0) << editor.Errors();
  EXPECT_FALSE(waited) << "the editor opened the FIFO";
  EXPECT_EQ(editor.ScreenText("load", 12, 20, 15), "File Not Found.");
  EXPECT_EQ(editor.ScreenText("save", 12, 20, 12), "Save Failed.");
  EXPECT_EQ(editor.Errors(),
            "mozaiq: PIPE: not a regular file\nmozaiq: PIPE: cannot write: Not a regular file\n");
}

// Control keys typed into the name field are characters like any other;
// on disk they are the symbols the PC shows for them, never control bytes.
TEST(FileMenuFlow, ControlKeysInANameAreTheirSymbolsOnDisk) {
  TempDir dir;
  ScriptedEditor editor;
  ASSERT_EQ(editor.Run(dir.Path(), std::string(kBegin) + "key f\nkey 2\ntype a\nkey Ctrl+A\n" +
                                       "key Tab\nkey Ctrl+J\nkey Enter\n" + kLeaveAndQuit),
            0)
      << editor.Errors();
  EXPECT_EQ(FilesIn(dir), std::set<std::string>{"A\u263A\u25CB\u25D9"});
}

// Each load that finds nothing shows "File Not Found." and says why on
// standard error, one line naming the file as it stands in the field.
TEST(FileMenuFlow, FailedLoadsSayWhyOnStandardError) {
  TempDir dir;
  WriteBytes(dir / "EMPTY.BIN", {});
  std::filesystem::create_directory(dir / "pictures");
  // The four cases fail in different ways: no such entry, a directory, a file without bytes, and
  // no name at all. The screen shows the same message for them, so the text on standard error is
  // what tells them apart.
  const std::pair<std::string, std::string> cases[] = {
      {"none.bin", "mozaiq: NONE.BIN: No such file or directory\n"},
      {"pictures", "mozaiq: PICTURES: Is a directory\n"},
      {"empty.bin", "mozaiq: EMPTY.BIN: empty file\n"},
      {"", "mozaiq: (no name): no file name was typed\n"},
  };
  std::string script = std::string(kBegin) + "key f\n";
  std::string expected;
  for (const auto& [name, line] : cases) {
    // The empty name skips the "type" line and goes straight to Enter. The "key x" after each load
    // ends the wait on the message, so the next dialog key reaches the menu.
    script += name.empty() ? "key 1\nkey Enter\nkey x\n" : NameDialog('5', name) + "key x\n";
    expected += line;
  }
  ScriptedEditor editor;
  ASSERT_EQ(editor.Run(dir.Path(), script + kLeaveAndQuit), 0) << editor.Errors();
  // Comparing the whole text, not just parts of it, also checks the order of the lines and that
  // nothing else was written.
  EXPECT_EQ(editor.Errors(), expected);
}

}  // namespace
}  // namespace mozaiq
