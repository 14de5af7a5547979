// Nothing lost when the editor ends: unsaved work is kept on Esc, SIGTERM
// and SIGHUP, and --recover opens it; and the command line's files and map
// size, checked before the title screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "files_temp_dir.h"
#include "menu_script_run.h"

namespace mozaiq {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::ReadText;
using testing::ScriptedEditor;
using testing::TempDir;
using testing::WriteBytes;

using Bytes = std::vector<std::uint8_t>;

// A stroke over canvas cell (0, 0), then tile 1 fills the map.
constexpr const char* kUnsavedWork =
    "key Enter\nmouse 8 6\ndown left\nup left\nkey =\nmouse 200 60\nkey F\n";

std::vector<fs::path> KeptSessions(const ScriptedEditor& editor) {
  std::vector<fs::path> folders;
  const fs::path recovery = editor.StateHome() / "mozaiq";
  if (fs::exists(recovery)) {
    for (const auto& entry : fs::directory_iterator(recovery)) {
      folders.push_back(entry.path());
    }
  }
  return folders;
}

void ExpectKeptWork(const ScriptedEditor& editor, const fs::path& folder) {
  Bytes tiles(4096, 0);
  tiles[0] = tiles[1] = 0x80;
  EXPECT_EQ(ReadBytes(folder / "TILES.BIN"), tiles);
  const Bytes cells = ReadBytes(folder / "MAP.BIN");
  ASSERT_EQ(cells.size(), 16385u);
  EXPECT_EQ(Bytes(cells.begin(), cells.begin() + 1024), Bytes(1024, 1));
  EXPECT_EQ(cells[1024], 0);
  EXPECT_NE(ReadText(folder / "SESSION.TXT").find("map-size: 32x32\n"), std::string::npos);
  EXPECT_EQ(editor.Errors(),
            "mozaiq: " + folder.string() + ": unsaved work kept here; mozaiq --recover opens it\n");
}

TEST(Recovery, EscKeepsUnsavedWorkAndRecoverOpensIt) {
  TempDir dir;
  ScriptedEditor editor;
  ASSERT_EQ(editor.Run(dir.Path(), std::string(kUnsavedWork) + "key Esc\n"), 0);
  const auto kept = KeptSessions(editor);
  ASSERT_EQ(kept.size(), 1u);
  ExpectKeptWork(editor, kept[0]);

  // A folder left unfinished after the copy is not taken for the newest.
  fs::create_directories(editor.StateHome() / "mozaiq" / "99991231-235959.000000-1");
  // Recovered, changed again and left: the new state replaces the copy.
  ASSERT_EQ(editor.Run(dir.Path(), "key Enter\nkey =\nkey =\nmouse 200 60\nkey F\nkey Esc\n",
                       {"--recover"}),
            0);
  fs::remove(editor.StateHome() / "mozaiq" / "99991231-235959.000000-1");
  const auto replaced = KeptSessions(editor);
  ASSERT_EQ(replaced.size(), 1u);
  EXPECT_NE(replaced[0], kept[0]);
  EXPECT_EQ(ReadBytes(replaced[0] / "MAP.BIN")[0], 2);

  // Recovered and saved whole: the copy goes.
  ASSERT_EQ(editor.Run(dir.Path(),
                       "key Enter\nkey f\nkey 2\ntype T.BIN\nkey Enter\nkey 6\ntype M.BIN\n"
                       "key Enter\nkey e\nkey Esc\n",
                       {"--recover"}),
            0)
      << editor.Errors();
  EXPECT_EQ(editor.Errors(), "");
  EXPECT_TRUE(KeptSessions(editor).empty());
  EXPECT_EQ(ReadBytes(dir / "M.BIN"), Bytes(1024, 2));
  EXPECT_EQ(ReadBytes(dir / "T.BIN")[0], 0x80);
}

TEST(Recovery, StopSignalsKeepUnsavedWork) {
  for (const int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
    TempDir dir;
    ScriptedEditor editor;
    const pid_t child = editor.Start(
        dir.Path(), std::string(kUnsavedWork) + editor.Dump("ready") + "wait 1000000000\n");
    for (int i = 0; i < 200 && !fs::exists(editor.DumpFile("ready")); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_TRUE(fs::exists(editor.DumpFile("ready")));
    kill(child, signal_number);
    const int status = ScriptedEditor::Wait(child);
    ASSERT_TRUE(WIFSIGNALED(status)) << signal_number << " " << status;
    EXPECT_EQ(WTERMSIG(status), signal_number);
    const auto kept = KeptSessions(editor);
    ASSERT_EQ(kept.size(), 1u) << signal_number;
    ExpectKeptWork(editor, kept[0]);
  }
}

TEST(Recovery, NothingKeptWhenNothingChangedOrAllWasSaved) {
  TempDir dir;
  ScriptedEditor editor;
  ASSERT_EQ(editor.Run(dir.Path(), "key Enter\nkey =\nkey 4\nkey Esc\n"), 0);
  EXPECT_EQ(editor.Errors(), "");
  EXPECT_TRUE(KeptSessions(editor).empty());
  // Changed, then taken back with undo: as saved again.
  ASSERT_EQ(editor.Run(dir.Path(), std::string(kUnsavedWork) + "key Ctrl+Z\nkey Ctrl+Z\nkey Esc\n"),
            0);
  EXPECT_EQ(editor.Errors(), "");
  EXPECT_TRUE(KeptSessions(editor).empty());
}

TEST(CommandLine, FilesAndMapSizeLoadBeforeTheFirstPass) {
  TempDir dir;
  Bytes tiles(48, 0xFF);
  WriteBytes(dir / "tiles.bin", tiles);
  Bytes cells(360);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    cells[i] = static_cast<std::uint8_t>(i % 3);
  }
  WriteBytes(dir / "map.bin", cells);
  ScriptedEditor editor;
  // Saved as they came, nothing is unsaved at the end.
  ASSERT_EQ(editor.Run(dir.Path(),
                       "key Enter\nkey =\nkey =\nkey f\nkey @\ntype T.BIN\nkey Enter\n"
                       "key 6\ntype M.BIN\nkey Enter\nkey e\nkey Esc\n",
                       {"--tiles", "tiles.bin", "--map", "map.bin", "--map-size", "20x18"}),
            0);
  EXPECT_EQ(ReadBytes(dir / "T.BIN"), tiles);
  EXPECT_EQ(ReadBytes(dir / "M.BIN"), cells);
  EXPECT_EQ(editor.Errors(), "");
  EXPECT_TRUE(KeptSessions(editor).empty());
}

TEST(CommandLine, RefusedBeforeTheTitleScreen) {
  TempDir dir;
  WriteBytes(dir / "empty.bin", {});
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  const Case cases[] = {
      {{"--tiles", "none.bin"}, "mozaiq: none.bin: No such file or directory\n"},
      {{"--map", "empty.bin"}, "mozaiq: empty.bin: empty file\n"},
      {{"--map-size", "200x100"},
       "mozaiq: 200x100: more cells than the map memory holds (16384); give more CELLS\n"},
      {{"--map-size", "200x100", "20000"}, ""},
      {{"--map-size", "20by18"},
       "mozaiq: 20by18: not a map size: give WIDTHxHEIGHT, both above 0 (--map-size 20x18)\n"},
      {{"--tiles"}, "mozaiq: --tiles: needs a value\n"},
  };
  for (const Case& c : cases) {
    ScriptedEditor editor;
    const int status = editor.Run(dir.Path(), "key Enter\nkey Esc\n", c.arguments);
    EXPECT_EQ(status, c.error.empty() ? 0 : 1) << c.arguments[0];
    EXPECT_EQ(editor.Errors(), c.error);
  }
  ScriptedEditor editor;
  EXPECT_EQ(editor.Run(dir.Path(), "key Enter\nkey Esc\n", {"--recover"}), 1);
  EXPECT_EQ(editor.Errors(), "mozaiq: " + (editor.StateHome() / "mozaiq").string() +
                                 ": no kept session to recover\n");
}

// A FIFO named on the command line is refused without being opened: were
// the editor to wait for a writer, one opens it.
TEST(CommandLine, AFifoIsRefusedUnopened) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0666), 0);
  std::atomic<bool> ended = false;
  std::atomic<bool> waited = false;
  std::thread unblock([&] {
    while (!ended) {
      const int fd = ::open((dir / "pipe").c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        waited = true;
        ::close(fd);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  ScriptedEditor editor;
  const int status = editor.Run(dir.Path(), "key Enter\nkey Esc\n", {"--tiles", "pipe"});
  ended = true;
  unblock.join();
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(waited) << "the editor opened the FIFO";
  EXPECT_EQ(editor.Errors(), "mozaiq: pipe: not a regular file\n");
}

}  // namespace
}  // namespace mozaiq
