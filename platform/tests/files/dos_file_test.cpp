// DOS names on a case-sensitive file system and safe replacement of files.
#include "pc/dos_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "dos_file_test_files.h"
#include "pc_test/file_fixtures.h"

namespace pc::dos {
namespace {

namespace fs = std::filesystem;

// Runs each test in a fresh folder made the current directory, since DOS
// names are relative to it.
class DosFileTest : public ::testing::Test {
 protected:
  test::TempFolder temp_{"dos_file"};
  test::CurrentFolder current_{temp_.Path()};
};

TEST_F(DosFileTest, NamesFindFilesWhateverTheCase) {
  MakeFile("Pic.PCX", "picture");
  MakeFile("Art/Tiles/Set.Bin", "tiles");
  struct Case {
    std::string name;
    std::optional<fs::path> found;
  };
  const std::vector<Case> cases = {
      {"Pic.PCX", fs::path("Pic.PCX")},
      {"pic.pcx", fs::path("Pic.PCX")},
      {"PIC.PCX", fs::path("Pic.PCX")},
      {"ART\\TILES\\SET.BIN", fs::path("Art/Tiles/Set.Bin")},
      {"art/tiles\\set.bin", fs::path("Art/Tiles/Set.Bin")},
      {"pic.pc", std::nullopt},
      {"art", std::nullopt},  // a folder is not a file
      {"art\\", std::nullopt},
      {"", std::nullopt},
      {std::string("Pic.PCX\0.x", 10), std::nullopt},
      {"missing\\set.bin", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Find(c.name), c.found) << c.name;
    EXPECT_EQ(Exists(c.name), c.found.has_value()) << c.name;
  }
  EXPECT_EQ(Size("PIC.pcx"), 7u);
  EXPECT_EQ(Size("nothing"), std::nullopt);
  const fs::path absolute = temp_.Path() / "ART" / "tiles" / "set.BIN";
  EXPECT_EQ(Find(absolute.string()), temp_.Path() / "Art/Tiles/Set.Bin");
}

TEST_F(DosFileTest, AnExactMatchWinsOverOtherCases) {
  MakeFile("map.bin", "lower");
  MakeFile("MAP.BIN", "upper");
  EXPECT_EQ(Find("MAP.BIN"), fs::path("MAP.BIN"));
  EXPECT_EQ(Find("map.bin"), fs::path("map.bin"));
  EXPECT_EQ(Find("Map.Bin"), fs::path("MAP.BIN"));  // the first in name order
}

// A folder read for one name is not read again for the next name of the
// same first letter while it is unchanged; any change shows.
TEST_F(DosFileTest, AFolderReadOnceShowsEveryLaterChange) {
  for (int i = 0; i < 200; ++i) {
    MakeFile("p" + std::to_string(i) + ".bin", "");
  }
  MakeFile("Pic.GIF", "picture");
  ::usleep(100'000);  // long enough for the folder's times to tell a change
  EXPECT_EQ(Find("pic.gif"), fs::path("Pic.GIF"));
  EXPECT_EQ(Resolve("pic.map"), fs::path("pic.map"));
  MakeFile("PIC.MAP", "made by another program");
  EXPECT_EQ(Resolve("pic.map"), fs::path("PIC.MAP"));
  ::usleep(100'000);
  EXPECT_EQ(Resolve("pic.col"), fs::path("pic.col"));
  ASSERT_TRUE(WriteAll("pic.col", std::vector<std::uint8_t>{1}));
  EXPECT_EQ(Resolve("PIC.COL"), fs::path("pic.col"));
  ASSERT_TRUE(WriteAll("Pic.Col", std::vector<std::uint8_t>{2}));  // renamed over
  EXPECT_EQ(Resolve("PIC.COL"), fs::path("pic.col"));
  ::usleep(100'000);
  fs::remove("pic.col");
  EXPECT_EQ(Resolve("PIC.COL"), fs::path("PIC.COL"));
  fs::rename("Pic.GIF", "PIC.gif");
  EXPECT_EQ(Find("pic.gif"), fs::path("PIC.gif"));
}

TEST_F(DosFileTest, NewFilesKeepTheTypedNameInTheFoundFolder) {
  fs::create_directories("Out");
  MakeFile("OLD.TXT", "old");
  EXPECT_EQ(Resolve("out\\New.Txt"), fs::path("Out/New.Txt"));
  EXPECT_EQ(Resolve("old.txt"), fs::path("OLD.TXT"));
  ASSERT_TRUE(WriteAll("out\\New.Txt", std::vector<std::uint8_t>{'h', 'i'}));
  EXPECT_EQ(test::ReadText("Out/New.Txt"), "hi");
  ASSERT_TRUE(WriteAll("old.txt", std::vector<std::uint8_t>{'n', 'e', 'w'}));
  EXPECT_EQ(Entries("."), (std::vector<std::string>{"OLD.TXT", "Out"}));
  EXPECT_EQ(test::ReadText("OLD.TXT"), "new");
}

TEST_F(DosFileTest, ReadingGivesTheWholeFileOrTheReason) {
  MakeFile("data.bin", std::string("\x00\x01\xff", 3));
  EXPECT_EQ(ReadAll("DATA.BIN", 3), (std::vector<std::uint8_t>{0, 1, 255}));
  const std::string large(200'000, '\r');  // more than one read
  MakeFile("large.txt", large);
  EXPECT_EQ(ReadAll("LARGE.TXT", large.size()),
            std::vector<std::uint8_t>(large.begin(), large.end()));
  std::string error;
  EXPECT_EQ(ReadAll("none.bin", 100, &error), std::nullopt);
  EXPECT_EQ(error, std::strerror(ENOENT));
  std::filesystem::create_directory("Pictures");
  EXPECT_EQ(InputFile("pictures").Error(), std::strerror(EISDIR)) << "a folder is not missing";
  InputFile file("Data.Bin");
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.ReadByte(), 0);
  EXPECT_TRUE(file.Seek(-1, SEEK_END));
  EXPECT_EQ(file.ReadByte(), 255);
  EXPECT_EQ(file.ReadByte(), -1);
  EXPECT_FALSE(file.Failed());
}

// A bounded read refuses a file over its bound before it reads a byte: a
// sparse file of 50 GB costs nothing; a pipe is cut off one byte past it.
TEST_F(DosFileTest, ReadingStopsAtItsBound) {
  MakeFile("ten.bin", std::string(10, 'x'));
  std::string error;
  EXPECT_EQ(ReadAll("ten.bin", 10), std::vector<std::uint8_t>(10, 'x'));
  EXPECT_EQ(ReadAll("TEN.BIN", 9, &error), std::nullopt);
  EXPECT_EQ(error, "larger than 9 bytes");
  MakeFile("huge.bin", "");
  fs::resize_file("huge.bin", 50'000'000'000);
  EXPECT_EQ(ReadAll("huge.bin", 65536, &error), std::nullopt);
  EXPECT_EQ(error, "larger than 65536 bytes");
  int channel[2];
  ASSERT_EQ(::pipe(channel), 0);
  ASSERT_EQ(::write(channel[1], "0123456789", 10), 10);
  ::close(channel[1]);
  const std::string pipe = "/dev/fd/" + std::to_string(channel[0]);
  EXPECT_EQ(ReadAll(pipe, 4, &error), std::nullopt);
  EXPECT_EQ(error, "larger than 4 bytes");
  ::close(channel[0]);
}

// Existence and size come from the file system: a FIFO with no writer is
// not opened, so nothing waits.
TEST_F(DosFileTest, ExistenceAndSizeAreAskedWithoutOpening) {
  ASSERT_EQ(::mkfifo("Pipe", 0600), 0);
  MakeFile("empty.bin", "");
  EXPECT_TRUE(Exists("pipe"));
  EXPECT_EQ(Size("pipe"), std::nullopt);
  EXPECT_EQ(Size("EMPTY.BIN"), 0u);
  fs::permissions("empty.bin", fs::perms::owner_write);
  EXPECT_TRUE(Exists("empty.bin")) << "a file the user may not read exists";
}

// A FIFO that nothing writes to opens for reading at once and reads as
// empty, so a picture named by one ends the run instead of waiting. Were the
// open to wait, a writer lets it go on.
TEST_F(DosFileTest, AFifoWithoutWriterReadsAsEmptyAtOnce) {
  ASSERT_EQ(::mkfifo("Pipe", 0600), 0);
  std::atomic<bool> opened = false;
  std::thread reader([&] {
    InputFile file("pipe");
    opened = true;
    EXPECT_TRUE(file.IsOpen()) << file.Error();
    std::uint8_t byte = 0;
    EXPECT_EQ(file.Read(std::span(&byte, 1)), 0u);
  });
  for (int i = 0; i < 200 && !opened; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const bool waited = !opened;
  if (waited) {
    ::close(::open("Pipe", O_WRONLY | O_NONBLOCK));
  }
  reader.join();
  EXPECT_FALSE(waited) << "the open waited for a writer";
}

TEST_F(DosFileTest, ASaveWithoutCommitLeavesTheOldFileAndNoTemporary) {
  MakeFile("keep.bin", "old contents");
  {
    SafeWriter writer("KEEP.BIN");
    ASSERT_TRUE(writer.Ok());
    writer.Write("partial");
    EXPECT_EQ(Entries("."), std::vector<std::string>{"keep.bin"});  // nothing before Commit
  }
  EXPECT_EQ(Entries("."), std::vector<std::string>{"keep.bin"});
  EXPECT_EQ(test::ReadText("keep.bin"), "old contents");
}

TEST_F(DosFileTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  MakeFile("tiles.bin", "the old tiles");
  const std::vector<std::uint8_t> big(256 * 1024, 0xAB);
  std::string error;
  bool saved = true;
  {
    test::FileSizeLimit limit(4096);
    saved = WriteAll("TILES.BIN", big, &error);
  }
  EXPECT_FALSE(saved);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(test::ReadText("tiles.bin"), "the old tiles");
  EXPECT_EQ(Entries("."), std::vector<std::string>{"tiles.bin"});

  {
    test::FileSizeLimit limit(4096);
    EXPECT_FALSE(WriteAll("new.bin", big));
  }
  EXPECT_EQ(Entries("."), std::vector<std::string>{"tiles.bin"});
}

TEST_F(DosFileTest, ASaveIntoAMissingFolderFailsCleanly) {
  std::string error;
  EXPECT_FALSE(WriteAll("nowhere\\file.bin", std::vector<std::uint8_t>{1}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(Entries(".").empty());
}

TEST_F(DosFileTest, AReplacedFileKeepsItsPermissions) {
  MakeFile("script.sh", "old");
  fs::permissions("script.sh", fs::perms::owner_all);
  ASSERT_TRUE(WriteAll("script.sh", std::vector<std::uint8_t>{'n'}));
  EXPECT_EQ(fs::status("script.sh").permissions() & fs::perms::all, fs::perms::owner_all);
}

}  // namespace
}  // namespace pc::dos
