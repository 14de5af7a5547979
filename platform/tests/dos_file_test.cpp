// DOS names on a case-sensitive file system and safe replacement of files.
#include "pc/dos_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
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
  // The order matters: current_ is built from temp_'s path, and members are destroyed in reverse,
  // so current_ goes before the folder it stands in.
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
  // The name with a NUL is given its length, 10, so that the bytes after the NUL are kept. A
  // lookup that stopped at the NUL would find Pic.PCX, and the case expects nothing.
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
  // The folders above the test's own keep their spelling; ART, tiles and set.BIN come back as they
  // are on disk.
  EXPECT_EQ(Find(absolute.string()), temp_.Path() / "Art/Tiles/Set.Bin");
}

TEST_F(DosFileTest, AnExactMatchWinsOverOtherCases) {
  MakeFile("map.bin", "lower");
  MakeFile("MAP.BIN", "upper");
  EXPECT_EQ(Find("MAP.BIN"), fs::path("MAP.BIN"));
  EXPECT_EQ(Find("map.bin"), fs::path("map.bin"));
  // Upper-case letters sort before lower-case ones in ASCII, so MAP.BIN comes before map.bin when
  // neither matches exactly.
  EXPECT_EQ(Find("Map.Bin"), fs::path("MAP.BIN"));  // the first in name order
}

TEST_F(DosFileTest, NewFilesKeepTheTypedNameInTheFoundFolder) {
  fs::create_directories("Out");
  MakeFile("OLD.TXT", "old");
  // Only the folder exists, so it takes its spelling from the disk, while the last part stays as
  // typed. In the next check the file exists too, and its name on disk wins.
  EXPECT_EQ(Resolve("out\\New.Txt"), fs::path("Out/New.Txt"));
  EXPECT_EQ(Resolve("old.txt"), fs::path("OLD.TXT"));
  ASSERT_TRUE(WriteAll("out\\New.Txt", std::vector<std::uint8_t>{'h', 'i'}));
  EXPECT_EQ(test::ReadText("Out/New.Txt"), "hi");
  ASSERT_TRUE(WriteAll("old.txt", std::vector<std::uint8_t>{'n', 'e', 'w'}));
  // A save under the typed spelling would have left a second file, old.txt, beside OLD.TXT.
  EXPECT_EQ(Entries("."), (std::vector<std::string>{"OLD.TXT", "Out"}));
  EXPECT_EQ(test::ReadText("OLD.TXT"), "new");
}

TEST_F(DosFileTest, ReadingGivesTheWholeFileOrTheReason) {
  // The length is given because the contents start with a zero byte, which would otherwise end the
  // string at once.
  MakeFile("data.bin", std::string("\x00\x01\xff", 3));
  EXPECT_EQ(ReadAll("DATA.BIN"), (std::vector<std::uint8_t>{0, 1, 255}));
  const std::string large(200'000, '\r');  // more than one read
  MakeFile("large.txt", large);
  EXPECT_EQ(ReadAll("LARGE.TXT"), std::vector<std::uint8_t>(large.begin(), large.end()));
  std::string error;
  EXPECT_EQ(ReadAll("none.bin", &error), std::nullopt);
  EXPECT_EQ(error, std::strerror(ENOENT));
  std::filesystem::create_directory("Pictures");
  EXPECT_EQ(InputFile("pictures").Error(), std::strerror(EISDIR)) << "a folder is not missing";
  InputFile file("Data.Bin");
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.ReadByte(), 0);
  // One byte back from the end is the last of the three, 255. It must come back as 255 and not as
  // -1, which the next read uses for the end of the file. Reaching the end does not count as a
  // failure.
  EXPECT_TRUE(file.Seek(-1, SEEK_END));
  EXPECT_EQ(file.ReadByte(), 255);
  EXPECT_EQ(file.ReadByte(), -1);
  EXPECT_FALSE(file.Failed());
}

TEST_F(DosFileTest, ASaveWithoutCommitLeavesTheOldFileAndNoTemporary) {
  MakeFile("keep.bin", "old contents");
  {
    // The writer goes out of scope without Commit, which must drop what was written.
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
    // The limit of 4096 bytes is far below the 256 KiB to be saved, so the write fails part of the
    // way. The block ends the limit before the checks.
    test::FileSizeLimit limit(4096);
    saved = WriteAll("TILES.BIN", big, &error);
  }
  EXPECT_FALSE(saved);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(test::ReadText("tiles.bin"), "the old tiles");
  EXPECT_EQ(Entries("."), std::vector<std::string>{"tiles.bin"});

  {
    // With no old file to keep, a failed save must leave no file at all under the new name.
    test::FileSizeLimit limit(4096);
    EXPECT_FALSE(WriteAll("new.bin", big));
  }
  EXPECT_EQ(Entries("."), std::vector<std::string>{"tiles.bin"});
}

TEST_F(DosFileTest, ASaveIntoAMissingFolderFailsCleanly) {
  std::string error;
  EXPECT_FALSE(WriteAll("nowhere\\file.bin", std::vector<std::uint8_t>{1}, &error));
  EXPECT_FALSE(error.empty());
  // The missing folder is not made on the way either.
  EXPECT_TRUE(Entries(".").empty());
}

TEST_F(DosFileTest, AReplacedFileKeepsItsPermissions) {
  MakeFile("script.sh", "old");
  // The execute bit is what tells: a file made anew with ordinary creation rights would lack it.
  fs::permissions("script.sh", fs::perms::owner_all);
  ASSERT_TRUE(WriteAll("script.sh", std::vector<std::uint8_t>{'n'}));
  EXPECT_EQ(fs::status("script.sh").permissions() & fs::perms::all, fs::perms::owner_all);
}

}  // namespace
}  // namespace pc::dos
