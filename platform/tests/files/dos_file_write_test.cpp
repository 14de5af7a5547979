// Saves on real files behave like a plain "create anew for writing" of the
// named file: permissions, links, folders, size limits, full disks, the
// kernel's rules in sticky folders, append-only folders, files mounted over.
// Run as root, the writes happen in a child that has dropped to the user
// nobody (since root ignores file permissions), unless a case is about what
// root itself may do.
#include <grp.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "dos_file_test_files.h"
#include "pc/dos_file.h"
#include "pc_test/file_fixtures.h"

namespace pc::dos {
namespace {

namespace fs = std::filesystem;

struct stat Info(const fs::path& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info;
}

// Who writes: the user nobody when the tests run as root, else the user
// running them.
struct Writer {
  uid_t uid = ::geteuid();
  gid_t gid = ::getegid();
  bool dropped = false;  // a child drops to nobody for every write

  static Writer Find() {
    Writer writer;
    if (::geteuid() != 0) {
      return writer;
    }
    if (const passwd* nobody = ::getpwnam("nobody")) {
      writer = {nobody->pw_uid, nobody->pw_gid, true};
    }
    return writer;
  }
};

// What a save did, as seen by the program.
struct Outcome {
  bool opened = false;
  bool saved = false;
  char error[256] = {};
};

Outcome Save(const std::string& name, const std::string& content) {
  Outcome outcome;
  SafeWriter writer(name, Durability::kAtomic);
  outcome.opened = writer.Ok();
  writer.Write(content);
  outcome.saved = writer.Commit();
  std::strncpy(outcome.error, writer.Error().c_str(), sizeof outcome.error - 1);
  return outcome;
}

// Runs `save` in a child, as the writer unless `as_root`; `limit` bytes of
// file size there when given.
Outcome SaveAs(const Writer& writer, bool as_root, const std::function<Outcome()>& save,
               std::optional<rlim_t> limit = std::nullopt) {
  int channel[2];
  if (::pipe(channel) != 0) {
    return {};
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    if (writer.dropped && !as_root &&
        (::setgroups(0, nullptr) != 0 || ::setgid(writer.gid) != 0 || ::setuid(writer.uid) != 0)) {
      ::_exit(2);
    }
    std::signal(SIGXFSZ, SIG_DFL);  // the layer itself must keep it from ending the process
    if (limit) {
      const rlimit size{*limit, *limit};
      ::setrlimit(RLIMIT_FSIZE, &size);
    }
    const Outcome outcome = save();
    const bool sent = ::write(channel[1], &outcome, sizeof outcome) == sizeof outcome;
    ::_exit(sent ? 0 : 3);
  }
  ::close(channel[1]);
  Outcome outcome;
  const bool received = ::read(channel[0], &outcome, sizeof outcome) == sizeof outcome;
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(received && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  return outcome;
}

using Step = std::function<void(const Writer&)>;

struct Case {
  std::string name;
  Step make = [](const Writer&) {};  // in the case's folder, as the test runner
  std::string write;                 // the name saved to
  std::string error = "";            // "" when the save succeeds
  bool fails_at_open = false;
  std::optional<rlim_t> size_limit = std::nullopt;
  std::vector<std::string> added = {};  // names the save adds to the folder
  Step check = [](const Writer&) {};    // afterwards, beside the checks of every case
  bool as_root = false;                 // root saves, not the writer
  std::function<void()> undo = [] {};   // takes away mounts and settings of `make`
};

void Own(const fs::path& path, const Writer& writer) {
  EXPECT_EQ(::lchown(path.c_str(), writer.uid, writer.gid), 0) << path;
}

void MakeOwnFile(const fs::path& file, const std::string& contents, const Writer& writer) {
  MakeFile(file, contents);
  Own(file, writer);
}

void RemoveWriteBits(const fs::path& path) {
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

// A command of the test's own set-up; it must work.
void Run(const std::string& command) {
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Whether `echo x > NAME`, run by the same user, is refused.
bool PlainWriteRefused(const std::string& name) {
  return std::system(("sh -c 'echo x > " + name + "' 2>/dev/null").c_str()) != 0;
}

const std::string kOld = "the old content";
const std::string kNew = "new";

std::vector<Case> CasesForAnyUser() {
  return {
      {.name = "a read-only file of the user is refused at open",
       .make =
           [](const Writer& w) {
             MakeOwnFile("out.bin", kOld, w);
             fs::permissions("out.bin", fs::perms::owner_read | fs::perms::group_read);
           },
       .write = "OUT.BIN",
       .error = "Permission denied",
       .fails_at_open = true,
       .check = [](const Writer&) { EXPECT_EQ(test::ReadText("out.bin"), kOld); }},
      {.name = "a symbolic link writes the file it points to and stays a link",
       .make =
           [](const Writer& w) {
             fs::create_directory("real");
             Own("real", w);
             MakeOwnFile("real/data.bin", kOld, w);
             fs::create_symlink("real/data.bin", "out.bin");
             Own("out.bin", w);
           },
       .write = "OUT.BIN",
       .check =
           [](const Writer&) {
             EXPECT_TRUE(fs::is_symlink("out.bin"));
             EXPECT_EQ(test::ReadText("real/data.bin"), kNew);
             EXPECT_EQ(Entries("real"), std::vector<std::string>{"data.bin"});
           }},
      {.name = "a link to a missing file makes that file",
       .make =
           [](const Writer& w) {
             fs::create_symlink("made.bin", "out.bin");
             Own("out.bin", w);
           },
       .write = "out.bin",
       .added = {"made.bin"},
       .check =
           [](const Writer&) {
             EXPECT_TRUE(fs::is_symlink("out.bin"));
             EXPECT_EQ(test::ReadText("made.bin"), kNew);
           }},
      {.name = "a link to a missing file in a missing folder is refused",
       .make = [](const Writer&) { fs::create_symlink("gone/made.bin", "out.bin"); },
       .write = "out.bin",
       .error = "No such file or directory",
       .fails_at_open = true},
      {.name = "a file with another name keeps it, and both see the new content",
       .make =
           [](const Writer& w) {
             MakeOwnFile("out.bin", kOld, w);
             fs::create_hard_link("out.bin", "other.bin");
           },
       .write = "out.bin",
       .check =
           [](const Writer&) {
             EXPECT_EQ(test::ReadText("other.bin"), kNew);
             EXPECT_EQ(Info("out.bin").st_nlink, 2u);
             EXPECT_EQ(Info("out.bin").st_ino, Info("other.bin").st_ino);
           }},
      {.name = "a writable file in a folder the user may not write is written in place",
       .make =
           [](const Writer& w) {
             MakeOwnFile("out.bin", kOld + kOld, w);
             RemoveWriteBits(".");
           },
       .write = "Out.Bin",
       .check = [](const Writer&) { EXPECT_EQ(test::ReadText("out.bin"), kNew); }},
      {.name = "a file the user may write but not read, in place, is refused for want of a backup",
       .make =
           [](const Writer& w) {
             MakeOwnFile("out.bin", kOld, w);
             fs::permissions("out.bin", fs::perms::owner_write);
             RemoveWriteBits(".");
           },
       .write = "out.bin",
       .error = "cannot read the old content for its backup: Permission denied",
       .check =
           [](const Writer&) {
             fs::permissions("out.bin", fs::perms::owner_read, fs::perm_options::add);
             EXPECT_EQ(test::ReadText("out.bin"), kOld);
           }},
      {.name = "a new file in a folder the user may not write is refused at open",
       .make = [](const Writer&) { RemoveWriteBits("."); },
       .write = "new.bin",
       .error = "Permission denied",
       .fails_at_open = true},
      {.name = "a folder is refused at open",
       .make =
           [](const Writer& w) {
             fs::create_directory("out.bin");
             Own("out.bin", w);
           },
       .write = "OUT.BIN",
       .error = "Is a directory",
       .fails_at_open = true,
       .check = [](const Writer&) { EXPECT_TRUE(fs::is_directory("out.bin")); }},
      {.name = "a device is refused at open",
       .make = [](const Writer&) { fs::create_symlink("/dev/null", "out.bin"); },
       .write = "out.bin",
       .error = "Not a regular file",
       .fails_at_open = true,
       .check = [](const Writer&) { EXPECT_TRUE(fs::is_symlink("out.bin")); }},
      {.name = "a FIFO is refused at open, without waiting for a reader",
       .make =
           [](const Writer& w) {
             ASSERT_EQ(::mkfifo("out.bin", 0666), 0);
             Own("out.bin", w);
           },
       .write = "out.bin",
       .error = "Not a regular file",
       .fails_at_open = true},
      {.name = "a name with a NUL byte is refused at open",
       .write = std::string("out\0.bin", 8),
       .error = "Invalid argument",
       .fails_at_open = true},
      {.name = "a missing folder is refused at open",
       .write = "gone\\out.bin",
       .error = "No such file or directory",
       .fails_at_open = true},
      {.name = "a new file with the longest name a folder holds is made",
       .write = std::string(NAME_MAX, 'n'),
       .added = {std::string(NAME_MAX, 'n')},
       .check = [](const Writer&) { EXPECT_EQ(test::ReadText(std::string(NAME_MAX, 'n')), kNew); }},
      {.name = "a replaced file keeps its permissions",
       .make =
           [](const Writer& w) {
             MakeOwnFile("out.sh", kOld, w);
             fs::permissions("out.sh", fs::perms::owner_all | fs::perms::group_read);
           },
       .write = "out.sh",
       .check =
           [](const Writer&) {
             EXPECT_EQ(test::ReadText("out.sh"), kNew);
             EXPECT_EQ(Info("out.sh").st_mode & 0777, 0740u);
           }},
      {.name = "a size limit fails a save renamed over the file",
       .make = [](const Writer& w) { MakeOwnFile("out.bin", kOld, w); },
       .write = "out.bin",
       .error = "File too large",
       .size_limit = 2,
       .check = [](const Writer&) { EXPECT_EQ(test::ReadText("out.bin"), kOld); }},
      {.name = "a size limit fails a save written in place before it changes a byte",
       .make =
           [](const Writer& w) {
             MakeOwnFile("out.bin", kOld, w);
             fs::create_hard_link("out.bin", "other.bin");
           },
       .write = "out.bin",
       .error = "File too large",
       .size_limit = 2,
       .check = [](const Writer&) { EXPECT_EQ(test::ReadText("other.bin"), kOld); }},
  };
}

// The value of a sysctl under /proc/sys, set while the case runs.
class Setting {
 public:
  explicit Setting(std::string file) : file_(std::move(file)) {}
  void Set(const std::string& value) {
    std::ifstream(file_) >> saved_;
    std::ofstream(file_) << value;
  }
  void Restore() const { std::ofstream(file_) << saved_; }

 private:
  std::string file_;
  std::string saved_;
};

Setting g_protected_symlinks("/proc/sys/fs/protected_symlinks");
Setting g_protected_regular("/proc/sys/fs/protected_regular");

// A sticky folder all may write, as the system keeps for temporary files.
void MakeFolderForEveryone() {
  fs::permissions(".", fs::perms::all | fs::perms::sticky_bit);
  ASSERT_EQ(::chown(".", 0, 0), 0);
}

// A small ext2 file system mounted on `disk`, which the writer owns.
void MountSmallExt2(const Writer& w) {
  Run("truncate -s 1M ../ext2.img && mkfs.ext2 -q -F ../ext2.img && mkdir disk && "
      "mount -o loop ../ext2.img disk");
  Own("disk", w);
}

void FillDisk() {
  Run("dd if=/dev/zero of=disk/filler bs=4k 2>/dev/null; sync; true");
}

std::vector<Case> CasesForRoot() {
  return {
      {.name = "a file of another user that the user may not write is refused",
       .make =
           [](const Writer&) {
             MakeFile("out.bin", kOld);
             fs::permissions("out.bin", fs::perms::owner_read | fs::perms::owner_write |
                                            fs::perms::others_read);
           },
       .write = "out.bin",
       .error = "Permission denied",
       .fails_at_open = true,
       .check =
           [](const Writer&) {
             EXPECT_EQ(test::ReadText("out.bin"), kOld);
             EXPECT_EQ(Info("out.bin").st_uid, 0u);
           }},
      {.name = "a file of another user that the user may write keeps its owner",
       .make =
           [](const Writer&) {
             MakeFile("out.bin", kOld);
             fs::permissions("out.bin", fs::perms::owner_read | fs::perms::owner_write |
                                            fs::perms::others_read | fs::perms::others_write);
           },
       .write = "out.bin",
       .check =
           [](const Writer&) {
             EXPECT_EQ(test::ReadText("out.bin"), kNew);
             EXPECT_EQ(Info("out.bin").st_uid, 0u);
             EXPECT_EQ(Info("out.bin").st_mode & 0777, 0606u);
           }},
      {.name = "root follows no link planted by another user in a sticky folder",
       .make =
           [](const Writer& w) {
             g_protected_symlinks.Set("1");
             MakeFolderForEveryone();
             MakeFile("../secret.bin", kOld);
             fs::permissions("../secret.bin", fs::perms::owner_read | fs::perms::owner_write);
             fs::create_symlink(fs::absolute("../secret.bin"), "out.bin");
             Own("out.bin", w);
           },
       .write = "out.bin",
       .error = "Permission denied",
       .fails_at_open = true,
       .check =
           [](const Writer&) {
             EXPECT_TRUE(PlainWriteRefused("out.bin"));
             EXPECT_EQ(test::ReadText("../secret.bin"), kOld);
           },
       .as_root = true,
       .undo =
           [] {
             g_protected_symlinks.Restore();
             fs::remove("../secret.bin");
           }},
      {.name = "root writes no file of another user in a sticky folder",
       .make =
           [](const Writer& w) {
             g_protected_regular.Set("1");
             MakeFolderForEveryone();
             MakeOwnFile("out.bin", kOld, w);
             fs::permissions("out.bin", fs::perms::all);
           },
       .write = "OUT.BIN",
       .error = "Permission denied",
       .fails_at_open = true,
       .check =
           [](const Writer& w) {
             EXPECT_TRUE(PlainWriteRefused("out.bin"));
             EXPECT_EQ(test::ReadText("out.bin"), kOld);
             EXPECT_EQ(Info("out.bin").st_uid, w.uid);
           },
       .as_root = true,
       .undo = [] { g_protected_regular.Restore(); }},
      {.name = "a file in an append-only folder is written in place",
       .make =
           [](const Writer& w) {
             MakeOwnFile("out.bin", kOld, w);
             Run("chattr +a .");
           },
       .write = "out.bin",
       .check = [](const Writer&) { EXPECT_EQ(test::ReadText("out.bin"), kNew); },
       .undo = [] { Run("chattr -a ."); }},
      {.name = "a new file in an append-only folder is made",
       .make = [](const Writer&) { Run("chattr +a ."); },
       .write = "new.bin",
       .added = {"new.bin"},
       .check = [](const Writer&) { EXPECT_EQ(test::ReadText("new.bin"), kNew); },
       .undo = [] { Run("chattr -a ."); }},
      {.name = "a file mounted over another is written in place",
       .make =
           [](const Writer& w) {
             MakeOwnFile("out.bin", kOld, w);
             MakeOwnFile("../handed.bin", kOld + kOld, w);
             Run("mount --bind ../handed.bin out.bin");
           },
       .write = "out.bin",
       .check = [](const Writer&) { EXPECT_EQ(test::ReadText("../handed.bin"), kNew); },
       .undo =
           [] {
             Run("umount out.bin");
             fs::remove("../handed.bin");
           }},
      {.name = "a full ext2 disk, which cannot reserve space, fails a save in place unchanged",
       .make =
           [](const Writer& w) {
             MountSmallExt2(w);
             MakeOwnFile("disk/out.bin", kOld, w);
             fs::create_hard_link("disk/out.bin", "disk/other.bin");
             FillDisk();
           },
       .write = "disk/out.bin",
       .error = "No space left on device",
       .check =
           [](const Writer&) {
             EXPECT_EQ(test::ReadText("disk/out.bin"), kOld);
             EXPECT_EQ(test::ReadText("disk/other.bin"), kOld);
             EXPECT_EQ(Entries("disk"),
                       (std::vector<std::string>{"filler", "lost+found", "other.bin", "out.bin"}));
           },
       .undo = [] { Run("umount disk && rm ../ext2.img"); }},
      {.name = "a full ext2 disk fails a renamed save unchanged",
       .make =
           [](const Writer& w) {
             MountSmallExt2(w);
             MakeOwnFile("disk/out.bin", kOld, w);
             FillDisk();
           },
       .write = "disk/out.bin",
       .error = "No space left on device",
       .check =
           [](const Writer&) {
             EXPECT_EQ(test::ReadText("disk/out.bin"), kOld);
             EXPECT_EQ(Entries("disk"),
                       (std::vector<std::string>{"filler", "lost+found", "out.bin"}));
           },
       .undo = [] { Run("umount disk && rm ../ext2.img"); }},
  };
}

class DosFileWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The writer must reach the case folders and keep its backups.
    fs::permissions(temp_.Path(), fs::perms::others_exec, fs::perm_options::add);
    fs::create_directories(backups_ / "tiletools/backup");
    for (const fs::path& folder :
         {backups_, backups_ / "tiletools", backups_ / "tiletools/backup"}) {
      Own(folder, writer_);
    }
    ::setenv("XDG_STATE_HOME", backups_.c_str(), 1);
  }
  void TearDown() override { ::unsetenv("XDG_STATE_HOME"); }

  // The case's folder, owned by the writer, made the current one.
  void EnterFolder(const std::string& folder) {
    current_.reset();
    const fs::path path = temp_.Path() / folder / "case";
    fs::create_directories(path);
    Own(path, writer_);
    current_.emplace(path);
  }

  void RunCases(const std::vector<Case>& cases) {
    int number = 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      EnterFolder("case" + std::to_string(++number));
      c.make(writer_);
      const std::vector<std::string> before = Entries(".");
      const Outcome outcome = SaveAs(
          writer_, c.as_root, [&] { return Save(c.write, kNew); }, c.size_limit);
      EXPECT_EQ(outcome.saved, c.error.empty());
      EXPECT_EQ(outcome.opened, !c.fails_at_open);
      EXPECT_EQ(std::string(outcome.error), c.error);
      std::vector<std::string> expected = before;
      expected.insert(expected.end(), c.added.begin(), c.added.end());
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(Entries("."), expected) << "no temporary file is left";
      EXPECT_EQ(Entries(backups_ / "tiletools/backup").size(), 0u) << "no backup is left";
      c.check(writer_);
      c.undo();
      fs::permissions(".", fs::perms::owner_all, fs::perm_options::add);
    }
  }

  test::TempFolder temp_{"dos_file_write"};
  std::optional<test::CurrentFolder> current_;
  const Writer writer_ = Writer::Find();
  const fs::path backups_ = temp_.Path() / "state";
};

TEST_F(DosFileWriteTest, SavesActAsPlainWritesOfTheNamedFile) {
  if (::geteuid() == 0 && !writer_.dropped) {
    GTEST_SKIP() << "running as root without a user nobody to drop to";
  }
  RunCases(CasesForAnyUser());
}

TEST_F(DosFileWriteTest, SavesActAsPlainWritesWhereOnlyRootMakesTheCase) {
  if (::geteuid() != 0 || !writer_.dropped) {
    GTEST_SKIP() << "needs root (and a user nobody) to make files of another user, mounts, "
                    "append-only folders and the kernel's sticky-folder rules";
  }
  RunCases(CasesForRoot());
}

TEST_F(DosFileWriteTest, TwoFilesCommittedTogetherAreBothReplacedOrNeither) {
  EnterFolder("pair");
  MakeFile("tiles.bin", kOld);
  MakeFile("map.bin", kOld);
  {
    SafeWriter tiles("tiles.bin", Durability::kAtomic);
    SafeWriter map("MAP.BIN", Durability::kAtomic);
    tiles.Write(std::string(64, 't'));
    map.Write(std::string(8192, 'm'));  // past the limit
    SafeWriter* both[] = {&tiles, &map};
    test::FileSizeLimit limit(4096);
    EXPECT_FALSE(CommitTogether(both));
    EXPECT_TRUE(tiles.Ok());
    EXPECT_EQ(map.Error(), "File too large");
  }
  EXPECT_EQ(test::ReadText("tiles.bin"), kOld);
  EXPECT_EQ(test::ReadText("map.bin"), kOld);
  EXPECT_EQ(Entries("."), (std::vector<std::string>{"map.bin", "tiles.bin"}));

  SafeWriter tiles("tiles.bin", Durability::kAtomic);
  SafeWriter map("new.bin", Durability::kAtomic);
  tiles.Write("t");
  map.Write("m");
  SafeWriter* both[] = {&tiles, &map};
  EXPECT_TRUE(CommitTogether(both));
  EXPECT_EQ(test::ReadText("tiles.bin"), "t");
  EXPECT_EQ(test::ReadText("new.bin"), "m");
  EXPECT_EQ(Entries("."), (std::vector<std::string>{"map.bin", "new.bin", "tiles.bin"}));
}

TEST_F(DosFileWriteTest, AStopSignalBeforeTheCommitEndsTheProcessAndChangesNothing) {
  EnterFolder("signal");
  MakeFile("out.bin", kOld);
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    const pid_t child = ::fork();
    if (child == 0) {
      SafeWriter writer("out.bin");
      writer.Write(kNew);
      std::raise(signal_number);
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << signal_number;
    EXPECT_EQ(test::ReadText("out.bin"), kOld);
    EXPECT_EQ(Entries("."), std::vector<std::string>{"out.bin"});
  }
}

// Saves of 32 MiB one after another, stopped at some point of one: mostly
// while its copy is written, sometimes while it replaces the old file; one
// file with a second name is written in place.
TEST_F(DosFileWriteTest, AStopSignalDuringACommitLeavesAWholeFileAndNoTemporary) {
  EnterFolder("commit");
  const std::string content(32 << 20, 'n');
  for (const bool in_place : {false, true}) {
    for (const int delay_ms : {50, 120, 250}) {
      for (const std::string& entry : Entries(".")) {
        fs::remove(entry);
      }
      MakeFile("out.bin", kOld);
      if (in_place) {
        fs::create_hard_link("out.bin", "other.bin");
      }
      const std::vector<std::string> before = Entries(".");
      const pid_t child = ::fork();
      if (child == 0) {
        for (;;) {
          SafeWriter writer("out.bin", Durability::kAtomic);
          writer.Write(content);
          writer.Commit();
        }
      }
      ::usleep(static_cast<useconds_t>(delay_ms) * 1000);
      ::kill(child, SIGTERM);
      int status = 0;
      ::waitpid(child, &status, 0);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
      EXPECT_EQ(Entries("."), before) << delay_ms;
      EXPECT_EQ(Entries(backups_ / "tiletools/backup").size(), 0u) << delay_ms;
      const std::string after = test::ReadText("out.bin");
      EXPECT_TRUE(after == kOld || after == content) << after.size();
    }
  }
}

TEST_F(DosFileWriteTest, NamesOfTheSameFileAreFoundWhateverTheirSpelling) {
  EnterFolder("same");
  fs::create_directory("Sub");
  MakeFile("Pic.GIF", "picture");
  fs::create_symlink("Pic.GIF", "link.gif");
  fs::create_hard_link("Pic.GIF", "Sub/copy.gif");
  const std::vector<std::pair<std::string, std::string>> same = {
      {"Pic.GIF", "./pic.gif"},     {"PIC.GIF", "sub/../Pic.GIF"},   {"pic.gif", "LINK.GIF"},
      {"Pic.GIF", "SUB\\COPY.GIF"}, {"new.bin", "./sub/../new.bin"},
  };
  for (const auto& [a, b] : same) {
    EXPECT_TRUE(SameFile(a, b)) << a << " " << b;
  }
  const std::vector<std::pair<std::string, std::string>> different = {{"Pic.GIF", "new.bin"},
                                                                      {"new.bin", "other.bin"},
                                                                      {"new.bin", "sub/new.bin"},
                                                                      {"gone/a.bin", "gone/a.bin"}};
  for (const auto& [a, b] : different) {
    EXPECT_FALSE(SameFile(a, b)) << a << " " << b;
  }
  SafeWriter writer("LINK.gif");
  EXPECT_EQ(writer.Identity(), InputFile("pic.gif").Identity());
  EXPECT_EQ(SafeWriter("new.bin").Identity(), std::nullopt);
}

}  // namespace
}  // namespace pc::dos
