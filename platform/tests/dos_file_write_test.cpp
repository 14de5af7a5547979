// Saves on real files behave like a plain "create anew for writing" of the
// named file: permissions, links, folders, size limits and signals. Run as
// root, the writes happen in a child that has dropped to the user nobody,
// since root ignores file permissions.
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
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

// Uses lstat, so a symbolic link is described itself and not the file it points to.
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

  // For root without a user nobody, the result is root with dropped still false; the test of the
  // cases looks for just that pair and skips.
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
  // A fixed array and not a std::string, because the struct is sent as raw bytes from the child to
  // the parent, where a pointer into the child's memory would mean nothing.
  char error[128] = {};
};

Outcome Save(const std::string& name, const std::string& content) {
  Outcome outcome;
  SafeWriter writer(name, Durability::kAtomic);
  // Noted before anything is written, so that a refusal at open can be told from a failure at
  // commit. The later calls are made even after a refusal, and the reason must survive them.
  outcome.opened = writer.Ok();
  writer.Write(content);
  outcome.saved = writer.Commit();
  // At most 127 bytes are copied, and the array starts as zeros, so the text always ends in a NUL.
  std::strncpy(outcome.error, writer.Error().c_str(), sizeof outcome.error - 1);
  return outcome;
}

// Runs `save` as the writer: in a child that drops to it when that is
// another user; `limit` bytes of file size there when given.
Outcome SaveAs(const Writer& writer, const std::function<Outcome()>& save,
               std::optional<rlim_t> limit = std::nullopt) {
  int channel[2];
  if (::pipe(channel) != 0) {
    return {};
  }
  // The child is forked even when no user is dropped, so that the size limit and the signal
  // setting below never touch the test process. It inherits the current folder, which the relative
  // names need.
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    // The groups go first and the user last: once the user is no longer root, the process may not
    // change its groups.
    if (writer.dropped &&
        (::setgroups(0, nullptr) != 0 || ::setgid(writer.gid) != 0 || ::setuid(writer.uid) != 0)) {
      ::_exit(2);
    }
    std::signal(SIGXFSZ, SIG_DFL);  // the layer itself must keep it from ending the process
    if (limit) {
      // Sets the soft and the hard limit alike.
      const rlimit size{*limit, *limit};
      ::setrlimit(RLIMIT_FSIZE, &size);
    }
    const Outcome outcome = save();
    // The outcome is 130 bytes, small enough for a pipe to take in one piece, so one write and one
    // read are enough. The child leaves by _exit, so that it does not run the test program's exit
    // handlers or flush its copied output buffers. Status 2 means the user could not be dropped, 3
    // that the outcome was not sent.
    const bool sent = ::write(channel[1], &outcome, sizeof outcome) == sizeof outcome;
    ::_exit(sent ? 0 : 3);
  }
  ::close(channel[1]);
  Outcome outcome;
  // The parent has closed its own write end by now; otherwise a child that died without sending
  // would leave this read waiting for ever.
  const bool received = ::read(channel[0], &outcome, sizeof outcome) == sizeof outcome;
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child ended by a signal, such as SIGXFSZ from the size limit, fails here and not as an odd
  // outcome.
  EXPECT_TRUE(received && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  return outcome;
}

struct Case {
  std::string name;
  std::function<void(const Writer&)> make;  // in the case's folder, made as the test runner
  std::string write;                        // the name saved to
  bool other_owner = false;                 // needs files of another user: root only
  std::string error;                        // "" when the save succeeds
  // Tells the two kinds of failure apart: a save over the size limit opens well and fails later, a
  // read-only file fails at once.
  bool fails_at_open = false;
  std::function<void(const Writer&)> check;  // afterwards, beside the checks of every case
  std::optional<rlim_t> size_limit = std::nullopt;
  // Whatever else is new in the folder after the save counts as a leftover temporary file.
  std::vector<std::string> added = {};  // names the save adds to the folder
};

// lchown changes a link itself and not its target. When the tests do not run as root, the writer
// is the user running them, and the owner stays the same.
void Own(const fs::path& path, const Writer& writer) {
  EXPECT_EQ(::lchown(path.c_str(), writer.uid, writer.gid), 0) << path;
}

void MakeOwnFile(const fs::path& file, const std::string& contents, const Writer& writer) {
  MakeFile(file, contents);
  Own(file, writer);
}

// The old content has 15 bytes and the new 3, so a save in place that did not shorten the file
// would show the old tail. Three bytes are also just over the size limit of 2 in the cases below.
const std::string kOld = "the old content";
const std::string kNew = "new";

std::vector<Case> Cases() {
  return {
      {"a read-only file of the user is refused at open",
       [](const Writer& w) {
         MakeOwnFile("out.bin", kOld, w);
         fs::permissions("out.bin", fs::perms::owner_read | fs::perms::group_read);
       },
       "OUT.BIN", false, "Permission denied", true,
       [](const Writer&) { EXPECT_EQ(test::ReadText("out.bin"), kOld); }},
      {"a file of another user that the user may not write is refused",
       [](const Writer&) {
         MakeFile("out.bin", kOld);
         // The mode is 0604: root owns the file, and the writer counts among the others, who may
         // only read.
         fs::permissions("out.bin",
                         fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
       },
       "out.bin", true, "Permission denied", true,
       [](const Writer&) {
         EXPECT_EQ(test::ReadText("out.bin"), kOld);
         EXPECT_EQ(Info("out.bin").st_uid, 0u);
       }},
      {"a file of another user that the user may write keeps its owner",
       [](const Writer&) {
         MakeFile("out.bin", kOld);
         fs::permissions("out.bin", fs::perms::owner_read | fs::perms::owner_write |
                                        fs::perms::others_read | fs::perms::others_write);
       },
       "out.bin", true, "", false,
       [](const Writer&) {
         EXPECT_EQ(test::ReadText("out.bin"), kNew);
         // The folder belongs to the writer, who could put a new file there, but that file would
         // be the writer's. Owner 0 shows that this did not happen.
         EXPECT_EQ(Info("out.bin").st_uid, 0u);
         EXPECT_EQ(Info("out.bin").st_mode & 0777, 0606u);
       }},
      {"a symbolic link writes the file it points to and stays a link",
       [](const Writer& w) {
         fs::create_directory("real");
         Own("real", w);
         MakeOwnFile("real/data.bin", kOld, w);
         fs::create_symlink("real/data.bin", "out.bin");
         Own("out.bin", w);
       },
       "OUT.BIN", false, "", false,
       [](const Writer&) {
         EXPECT_TRUE(fs::is_symlink("out.bin"));
         EXPECT_EQ(test::ReadText("real/data.bin"), kNew);
         // The check made for every case lists only the case's folder, so the folder of the link's
         // target is looked at here for leftovers.
         EXPECT_EQ(Entries("real"), std::vector<std::string>{"data.bin"});
       }},
      {"a link to a missing file makes that file",
       [](const Writer& w) {
         // The link is made before its target exists. The save must create made.bin, which is why
         // the case lists it as added, and must not replace the link with a file.
         fs::create_symlink("made.bin", "out.bin");
         Own("out.bin", w);
       },
       "out.bin",
       false,
       "",
       false,
       [](const Writer&) {
         EXPECT_TRUE(fs::is_symlink("out.bin"));
         EXPECT_EQ(test::ReadText("made.bin"), kNew);
       },
       std::nullopt,
       {"made.bin"}},
      {"a file with another name keeps it, and both see the new content",
       [](const Writer& w) {
         MakeOwnFile("out.bin", kOld, w);
         fs::create_hard_link("out.bin", "other.bin");
       },
       "out.bin", false, "", false,
       [](const Writer&) {
         EXPECT_EQ(test::ReadText("other.bin"), kNew);
         EXPECT_EQ(Info("out.bin").st_nlink, 2u);
         // Renaming a new file over out.bin would give it another inode and leave other.bin with
         // the old content, so both names must still lead to one inode.
         EXPECT_EQ(Info("out.bin").st_ino, Info("other.bin").st_ino);
       }},
      {"a writable file in a folder the user may not write is written in place",
       [](const Writer& w) {
         // Twice the old content makes 30 bytes, which the 3 new ones must replace entirely. No
         // temporary file can be made in this folder, so the save has to do without one.
         MakeOwnFile("out.bin", kOld + kOld, w);
         fs::permissions(".",
                         fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                         fs::perm_options::remove);
       },
       "Out.Bin", false, "", false,
       [](const Writer&) { EXPECT_EQ(test::ReadText("out.bin"), kNew); }},
      {"a new file in a folder the user may not write is refused at open",
       [](const Writer&) {
         // Without write permission on the folder there is no way to make a new name in it, unlike
         // the case before, where the file already exists.
         fs::permissions(".",
                         fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                         fs::perm_options::remove);
       },
       "new.bin", false, "Permission denied", true, [](const Writer&) {}},
      {"a folder is refused at open",
       [](const Writer& w) {
         fs::create_directory("out.bin");
         Own("out.bin", w);
       },
       "OUT.BIN", false, "Is a directory", true,
       [](const Writer&) { EXPECT_TRUE(fs::is_directory("out.bin")); }},
      {"a device is refused at open",
       [](const Writer&) { fs::create_symlink("/dev/null", "out.bin"); }, "out.bin", false,
       "Not a regular file", true, [](const Writer&) { EXPECT_TRUE(fs::is_symlink("out.bin")); }},
      {"a name with a NUL byte is refused at open", [](const Writer&) {},
       std::string("out\0.bin", 8), false, "Invalid argument", true, [](const Writer&) {}},
      {"a missing folder is refused at open", [](const Writer&) {}, "gone\\out.bin", false,
       "No such file or directory", true, [](const Writer&) {}},
      {"a new file with the longest name a folder holds is made",
       [](const Writer&) {},
       std::string(NAME_MAX, 'n'),
       false,
       "",
       false,
       [](const Writer&) { EXPECT_EQ(test::ReadText(std::string(NAME_MAX, 'n')), kNew); },
       std::nullopt,
       {std::string(NAME_MAX, 'n')}},
      {"a replaced file keeps its permissions",
       [](const Writer& w) {
         MakeOwnFile("out.sh", kOld, w);
         // Owner all and group read make 0740, the mode checked after the save.
         fs::permissions("out.sh", fs::perms::owner_all | fs::perms::group_read);
       },
       "out.sh", false, "", false,
       [](const Writer&) {
         EXPECT_EQ(test::ReadText("out.sh"), kNew);
         EXPECT_EQ(Info("out.sh").st_mode & 0777, 0740u);
       }},
      {"a size limit fails a save renamed over the file",
       [](const Writer& w) { MakeOwnFile("out.bin", kOld, w); }, "out.bin", false, "File too large",
       false, [](const Writer&) { EXPECT_EQ(test::ReadText("out.bin"), kOld); }, 2},
      {"a size limit fails a save written in place before it changes a byte",
       [](const Writer& w) {
         MakeOwnFile("out.bin", kOld, w);
         // The second name rules out a rename, so the bytes at risk are those of the old file
         // itself. The limit has to be noticed before the file is shortened or written.
         fs::create_hard_link("out.bin", "other.bin");
       },
       "out.bin", false, "File too large", false,
       [](const Writer&) { EXPECT_EQ(test::ReadText("other.bin"), kOld); }, 2},
  };
}

class DosFileWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The writer must reach the case folders.
    fs::permissions(temp_.Path(), fs::perms::others_exec, fs::perm_options::add);
  }

  // The case's folder, owned by the writer, made the current one.
  void EnterFolder(const std::string& folder) {
    current_.reset();
    const fs::path path = temp_.Path() / folder;
    fs::create_directory(path);
    // The writer needs to own the folder to make files in it, as the folder was created by the
    // user running the tests.
    Own(path, writer_);
    current_.emplace(path);
  }

  // Members are destroyed in reverse order, so the current-folder guard goes before the folder. It
  // is optional because each case enters a folder of its own.
  test::TempFolder temp_{"dos_file_write"};
  std::optional<test::CurrentFolder> current_;
  const Writer writer_ = Writer::Find();
};

TEST_F(DosFileWriteTest, SavesActAsPlainWritesOfTheNamedFile) {
  // Root passes over file permissions, so the cases that expect a refusal would mean nothing.
  if (::geteuid() == 0 && !writer_.dropped) {
    GTEST_SKIP() << "running as root without a user nobody to drop to";
  }
  int number = 0;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    if (c.other_owner && !writer_.dropped) {
      std::cout << "skipped, needs root to make another user's file: " << c.name << '\n';
      continue;
    }
    EnterFolder("case" + std::to_string(++number));
    c.make(writer_);
    // Listed after the case has made its files and before the save, so that whatever the setup
    // made is expected to stay.
    const std::vector<std::string> before = Entries(".");
    const Outcome outcome = SaveAs(
        writer_, [&] { return Save(c.write, kNew); }, c.size_limit);
    // An empty error in the case stands for success. A size limit case, for one, expects opened
    // true, saved false and "File too large".
    EXPECT_EQ(outcome.saved, c.error.empty());
    EXPECT_EQ(outcome.opened, !c.fails_at_open);
    EXPECT_EQ(std::string(outcome.error), c.error);
    std::vector<std::string> expected = before;
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    // Entries gives sorted names, so the added ones have to be sorted in among the others before
    // the two lists are compared.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries("."), expected) << "no temporary file is left";
    c.check(writer_);
    // Some cases take write permission off their folder; the owner gets it back so that the files
    // in it can be deleted afterwards.
    fs::permissions(".", fs::perms::owner_all, fs::perm_options::add);
  }
}

TEST_F(DosFileWriteTest, TwoFilesCommittedTogetherAreBothReplacedOrNeither) {
  EnterFolder("pair");
  MakeFile("tiles.bin", kOld);
  MakeFile("map.bin", kOld);
  {
    SafeWriter tiles("tiles.bin", Durability::kAtomic);
    SafeWriter map("MAP.BIN", Durability::kAtomic);
    // These 64 bytes fit under the limit of 4096, so only the map can fail, and the tiles must be
    // held back because of it.
    tiles.Write(std::string(64, 't'));
    map.Write(std::string(8192, 'm'));  // past the limit
    SafeWriter* both[] = {&tiles, &map};
    // Set after both writers are open and have been given their data, so that the failure comes
    // while they are committed together.
    test::FileSizeLimit limit(4096);
    EXPECT_FALSE(CommitTogether(both));
    // Only the writer that failed carries the error; the other stays usable though its file was
    // not replaced.
    EXPECT_TRUE(tiles.Ok());
    EXPECT_EQ(map.Error(), "File too large");
  }
  EXPECT_EQ(test::ReadText("tiles.bin"), kOld);
  EXPECT_EQ(test::ReadText("map.bin"), kOld);
  EXPECT_EQ(Entries("."), (std::vector<std::string>{"map.bin", "tiles.bin"}));

  SafeWriter tiles("tiles.bin", Durability::kAtomic);
  // One name exists and the other does not, so this commit replaces a file and makes a new one
  // together.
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
      // The signal arrives with data written but not committed. If it did not end the child, the
      // exit below would give a normal status and fail the check in the parent.
      std::raise(signal_number);
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child has to die of the signal itself; cleaning up and then exiting with a status would
    // not pass.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << signal_number;
    EXPECT_EQ(test::ReadText("out.bin"), kOld);
    EXPECT_EQ(Entries("."), std::vector<std::string>{"out.bin"});
  }
}

// Saves of 32 MiB one after another, stopped at some point of one: mostly
// while its temporary file is written, sometimes while it replaces the old.
TEST_F(DosFileWriteTest, AStopSignalDuringACommitLeavesAWholeFileAndNoTemporary) {
  EnterFolder("commit");
  MakeFile("out.bin", kOld);
  const std::string content(32 << 20, 'n');
  for (const int delay_ms : {50, 120, 250}) {
    const pid_t child = ::fork();
    if (child == 0) {
      // The loop has no end of its own, so only the signal stops the child.
      for (;;) {
        SafeWriter writer("out.bin", Durability::kAtomic);
        writer.Write(content);
        writer.Commit();
      }
    }
    ::usleep(delay_ms * 1000);
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(Entries("."), std::vector<std::string>{"out.bin"}) << delay_ms;
    const std::string after = test::ReadText("out.bin");
    // Earlier saves may have finished before the signal, in this round or a previous one, so both
    // contents are right. Any other size would mean a file cut short or mixed.
    EXPECT_TRUE(after == kOld || after == content) << after.size();
  }
}

TEST_F(DosFileWriteTest, NamesOfTheSameFileAreFoundWhateverTheirSpelling) {
  EnterFolder("same");
  fs::create_directory("Sub");
  MakeFile("Pic.GIF", "picture");
  fs::create_symlink("Pic.GIF", "link.gif");
  fs::create_hard_link("Pic.GIF", "Sub/copy.gif");
  // The pairs differ by case, by dots in the path, by a symbolic link and by a hard link. The last
  // names a file that does not exist yet, so it can only be matched by its folder and name.
  const std::vector<std::pair<std::string, std::string>> same = {
      {"Pic.GIF", "./pic.gif"},     {"PIC.GIF", "sub/../Pic.GIF"},   {"pic.gif", "LINK.GIF"},
      {"Pic.GIF", "SUB\\COPY.GIF"}, {"new.bin", "./sub/../new.bin"},
  };
  for (const auto& [a, b] : same) {
    EXPECT_TRUE(SameFile(a, b)) << a << " " << b;
  }
  // The last pair is spelt alike and still does not count as the same file: its folder is missing,
  // so neither name leads anywhere.
  const std::vector<std::pair<std::string, std::string>> different = {{"Pic.GIF", "new.bin"},
                                                                      {"new.bin", "other.bin"},
                                                                      {"new.bin", "sub/new.bin"},
                                                                      {"gone/a.bin", "gone/a.bin"}};
  for (const auto& [a, b] : different) {
    EXPECT_FALSE(SameFile(a, b)) << a << " " << b;
  }
}

}  // namespace
}  // namespace pc::dos
