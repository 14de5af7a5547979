// Faults no file system gives on demand, put in through the file layer's
// seam of system calls: a replace that fails after another file of the same
// commit was replaced, and extended attributes that a copy would lose.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "dos_file_test_files.h"
#include "files/file_calls.h"
#include "pc/dos_file.h"
#include "pc_test/file_fixtures.h"

namespace pc::dos {
namespace {

namespace fs = std::filesystem;

const std::string kOld = "the old content";

ino_t Inode(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_ino;
}

// The rename whose target is this name fails with EIO.
std::string g_failing_rename;
int FailingRenameat(int from_folder, const char* from, int to_folder, const char* to) {
  if (g_failing_rename == to) {
    errno = EIO;
    return -1;
  }
  return ::renameat(from_folder, from, to_folder, to);
}

// The answers flistxattr gives, one a call, then "none".
std::vector<ssize_t> g_attribute_answers;
ssize_t ScriptedFlistxattr(int, char*, std::size_t) {
  if (g_attribute_answers.empty()) {
    return 0;
  }
  const ssize_t answer = g_attribute_answers.front();
  g_attribute_answers.erase(g_attribute_answers.begin());
  if (answer < 0) {
    errno = static_cast<int>(-answer);
    return -1;
  }
  return answer;
}

// A file system that cannot make unnamed files (O_TMPFILE).
int WithoutUnnamedFiles(int folder, const char* name, int flags, mode_t mode) {
  if ((flags & O_TMPFILE) == O_TMPFILE) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return ::openat(folder, name, flags, mode);
}

class DosFileFaultTest : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("XDG_STATE_HOME", (temp_.Path() / "state").c_str(), 1); }
  void TearDown() override {
    detail::Calls() = saved_;
    ::unsetenv("XDG_STATE_HOME");
  }

  std::vector<std::string> Backups() const {
    const fs::path folder = temp_.Path() / "state/tiletools/backup";
    return fs::exists(folder) ? Entries(folder) : std::vector<std::string>{};
  }

  test::TempFolder temp_{"dos_file_fault"};
  const detail::FileCalls saved_ = detail::Calls();
};

TEST_F(DosFileFaultTest, APairPutsBackTheFileItReplacedWhenTheNextReplaceFails) {
  struct Case {
    std::string name;
    std::function<void()> make;  // tiles.bin, if any; map.bin is always there
    std::function<void()> check;
  };
  const std::vector<Case> cases = {
      {.name = "a file renamed over gets its old content and mode back",
       .make =
           [] {
             MakeFile("tiles.bin", kOld);
             fs::permissions("tiles.bin", fs::perms::owner_read | fs::perms::owner_write |
                                              fs::perms::group_read);
           },
       .check =
           [] {
             EXPECT_EQ(test::ReadText("tiles.bin"), kOld);
             EXPECT_EQ(fs::status("tiles.bin").permissions() & fs::perms::all,
                       fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
           }},
      {.name = "a new file goes again",
       .make = [] {},
       .check = [] { EXPECT_FALSE(fs::exists("tiles.bin")); }},
      {.name = "a file written in place gets its old content back from the backup",
       .make =
           [] {
             MakeFile("tiles.bin", kOld);
             fs::create_hard_link("tiles.bin", "tiles.link");
           },
       .check =
           [] {
             EXPECT_EQ(test::ReadText("tiles.link"), kOld);
             EXPECT_EQ(Inode("tiles.bin"), Inode("tiles.link"));
           }},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = temp_.Path() / std::to_string(++number);
    fs::create_directory(folder);
    const test::CurrentFolder in_folder(folder);
    c.make();
    MakeFile("map.bin", kOld);
    const std::vector<std::string> before = Entries(".");
    g_failing_rename = "map.bin";
    detail::Calls().renameat = FailingRenameat;
    {
      SafeWriter tiles("tiles.bin", Durability::kAtomic);
      SafeWriter map("map.bin", Durability::kAtomic);
      tiles.Write(std::string(100, 't'));
      map.Write(std::string(100, 'm'));
      SafeWriter* both[] = {&tiles, &map};
      EXPECT_FALSE(CommitTogether(both));
      EXPECT_TRUE(tiles.Ok()) << tiles.Error();
      EXPECT_EQ(map.Error(), "Input/output error");
    }
    detail::Calls() = saved_;
    EXPECT_EQ(test::ReadText("map.bin"), kOld);
    EXPECT_EQ(Entries("."), before);
    EXPECT_TRUE(Backups().empty());
    c.check();
  }
}

// A new file that goes again is gone for the names found ignoring case too,
// though the folder's times may not tell it went.
TEST_F(DosFileFaultTest, ANewFilePutBackIsNotFoundAfterwards) {
  fs::create_directory(temp_.Path() / "work");
  const test::CurrentFolder in_folder(temp_.Path() / "work");
  MakeFile("map.bin", kOld);
  MakeFile("title.bin", kOld);
  ::usleep(100'000);  // long enough for the folder to be remembered when read
  g_failing_rename = "map.bin";
  detail::Calls().renameat = FailingRenameat;
  {
    SafeWriter tiles("TILES.BIN", Durability::kAtomic);
    SafeWriter map("map.bin", Durability::kAtomic);
    tiles.Write("tiles");
    map.Write("map");
    SafeWriter* both[] = {&tiles, &map};
    EXPECT_FALSE(CommitTogether(both));
  }
  detail::Calls() = saved_;
  EXPECT_EQ(Find("tiles.bin"), std::nullopt);
  EXPECT_EQ(Resolve("tiles.bin"), fs::path("tiles.bin"));
}

TEST_F(DosFileFaultTest, AFileWhoseAttributesACopyWouldLoseIsWrittenInPlace) {
  struct Case {
    std::string name;
    std::vector<ssize_t> answers;  // of flistxattr: the file's, then the copy's
    bool in_place;
  };
  const std::vector<Case> cases = {
      {.name = "the file has extended attributes", .answers = {16}, .in_place = true},
      {.name = "the copy got attributes of its own (a default ACL of the folder, say)",
       .answers = {0, 16},
       .in_place = true},
      {.name = "a file system without them", .answers = {-ENOTSUP, -ENOTSUP}, .in_place = false},
      {.name = "none either side", .answers = {0, 0}, .in_place = false},
      {.name = "the file's cannot be listed", .answers = {-EACCES}, .in_place = true},
  };
  fs::create_directory(temp_.Path() / "work");
  const test::CurrentFolder in_folder(temp_.Path() / "work");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeFile("out.bin", kOld);
    const ino_t before = Inode("out.bin");
    g_attribute_answers = c.answers;
    detail::Calls().flistxattr = ScriptedFlistxattr;
    EXPECT_TRUE(WriteAll("out.bin", std::vector<std::uint8_t>{'n', 'e', 'w'}));
    detail::Calls() = saved_;
    EXPECT_EQ(test::ReadText("out.bin"), "new");
    EXPECT_EQ(Inode("out.bin") == before, c.in_place);
    EXPECT_EQ(Entries("."), std::vector<std::string>{"out.bin"});
    EXPECT_TRUE(Backups().empty());
  }
}

// Without unnamed files the copy has a hidden name beside the file, which
// goes on every path but a kill: after a save, a failure, a stop signal.
TEST_F(DosFileFaultTest, WithoutUnnamedFilesNoHiddenCopyIsLeft) {
  fs::create_directory(temp_.Path() / "work");
  const test::CurrentFolder in_folder(temp_.Path() / "work");
  detail::Calls().openat = WithoutUnnamedFiles;
  const std::vector<std::uint8_t> content(5000, 'n');
  EXPECT_TRUE(WriteAll("new.bin", content));
  MakeFile("out.bin", kOld);
  const ino_t renamed = Inode("out.bin");
  EXPECT_TRUE(WriteAll("OUT.BIN", content));
  EXPECT_NE(Inode("out.bin"), renamed);
  fs::create_hard_link("out.bin", "other.bin");
  EXPECT_TRUE(WriteAll("out.bin", std::vector<std::uint8_t>{'i', 'n'}));
  EXPECT_EQ(test::ReadText("other.bin"), "in");
  {
    test::FileSizeLimit limit(1000);
    EXPECT_FALSE(WriteAll("new.bin", std::vector<std::uint8_t>(2000, 'x')));
  }
  EXPECT_EQ(test::ReadBytes("new.bin"), content);
  EXPECT_EQ(Entries("."), (std::vector<std::string>{"new.bin", "other.bin", "out.bin"}));
  EXPECT_TRUE(Backups().empty());

  const std::string large(32 << 20, 'l');
  const pid_t child = ::fork();
  if (child == 0) {
    for (;;) {
      SafeWriter writer("new.bin", Durability::kAtomic);
      writer.Write(large);
      writer.Commit();
    }
  }
  ::usleep(100'000);
  ::kill(child, SIGTERM);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_EQ(Entries("."), (std::vector<std::string>{"new.bin", "other.bin", "out.bin"}));
}

}  // namespace
}  // namespace pc::dos
