// A save killed at each of its file calls in turn (strace's syscall
// injection sends SIGKILL as the call starts) leaves every file whole, old
// or new, and nothing beside it; a file written in place that a kill leaves
// part-written has its old content in the backup folder.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dos_file_test_files.h"
#include "pc_test/file_fixtures.h"

namespace pc::dos {
namespace {

namespace fs = std::filesystem;

struct FileCall {
  std::string name;  // the system call
  int ordinal = 0;   // its how-manieth call in the whole run
};

const std::string kOld(98304, 'o');

struct KillCase {
  std::string name;
  std::string kind;  // the probe's argument
  std::vector<std::string> targets;
  std::vector<std::string> new_contents;
  std::function<void()> make;
  std::vector<std::string> beside = {};  // other names in the folder
};

std::vector<KillCase> Cases() {
  const auto old_files = [](std::vector<std::string> names) {
    return [names] {
      for (const std::string& name : names) {
        MakeFile(name, kOld);
      }
    };
  };
  return {
      {.name = "a file renamed over",
       .kind = "one",
       .targets = {"out.bin"},
       .new_contents = {std::string(65536, 'n')},
       .make = old_files({"out.bin"})},
      {.name = "a new file",
       .kind = "one",
       .targets = {"out.bin"},
       .new_contents = {std::string(65536, 'n')},
       .make = [] {}},
      {.name = "a file written in place",
       .kind = "one",
       .targets = {"out.bin"},
       .new_contents = {std::string(65536, 'n')},
       .make =
           [] {
             MakeFile("out.bin", kOld);
             fs::create_hard_link("out.bin", "other.bin");
           },
       .beside = {"other.bin"}},
      {.name = "a pair renamed over",
       .kind = "pair",
       .targets = {"tiles.bin", "map.bin"},
       .new_contents = {std::string(65536, 'n'), std::string(65536, 'm')},
       .make = old_files({"tiles.bin", "map.bin"})},
      {.name = "a pair written in place",
       .kind = "pair",
       .targets = {"tiles.bin", "map.bin"},
       .new_contents = {std::string(65536, 'n'), std::string(65536, 'm')},
       .make =
           [] {
             MakeFile("tiles.bin", kOld);
             MakeFile("map.bin", kOld);
             fs::create_hard_link("tiles.bin", "tiles.link");
             fs::create_hard_link("map.bin", "map.link");
           },
       .beside = {"map.link", "tiles.link"}},
  };
}

bool HaveStrace() {
  return std::system("strace -V >/dev/null 2>&1") == 0;
}

// The file calls of the save, between the probe's two marks.
std::vector<FileCall> CallsOfSave(const fs::path& log) {
  std::ifstream in(log);
  std::map<std::string, int> counts;
  std::vector<FileCall> calls;
  bool saving = false;
  for (std::string line; std::getline(in, line);) {
    const std::size_t open = line.find('(');
    if (open == std::string::npos || line.starts_with("+++") || line.starts_with("---")) {
      continue;
    }
    const std::string name = line.substr(0, open);
    const int ordinal = ++counts[name];
    if (line.find("\"save-ends\"") != std::string::npos) {
      break;
    }
    if (saving) {
      calls.push_back({name, ordinal});
    }
    saving = saving || line.find("\"save-begins\"") != std::string::npos;
  }
  return calls;
}

class DosFileKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder_);
    fs::create_directories(backups_);
    ::setenv("XDG_STATE_HOME", (temp_.Path() / "state").c_str(), 1);
  }
  void TearDown() override { ::unsetenv("XDG_STATE_HOME"); }

  void Reset(const KillCase& c) {
    for (const fs::path& folder : {folder_, backups_}) {
      for (const std::string& entry : Entries(folder)) {
        fs::remove(folder / entry);
      }
    }
    const test::CurrentFolder in_folder(folder_);
    c.make();
  }

  int Strace(const std::string& options, const KillCase& c) const {
    // The leak checker cannot run under a tracer: a sanitizer build of the
    // probe goes without it.
    const std::string command =
        "cd " + folder_.string() +
        " && ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" strace -qq " + options + " " +
        SAVE_PROBE + " " + c.kind + " >/dev/null 2>&1";
    return std::system(command.c_str());
  }

  // Every target whole, old or new; nothing beside them but what was there;
  // a target neither old nor new only with the old content backed up.
  void CheckAfterKill(const KillCase& c, const FileCall& call) {
    SCOPED_TRACE(call.name + " #" + std::to_string(call.ordinal));
    std::vector<std::string> expected = c.beside;
    const std::vector<std::string> backups = Entries(backups_);
    for (std::size_t i = 0; i < c.targets.size(); ++i) {
      const fs::path target = folder_ / c.targets[i];
      if (!fs::exists(target)) {
        EXPECT_TRUE(c.name == "a new file") << c.targets[i] << " went";
        continue;
      }
      expected.push_back(c.targets[i]);
      const std::string content = test::ReadText(target);
      if (content != kOld && content != c.new_contents[i]) {
        EXPECT_FALSE(backups.empty()) << c.targets[i] << " is part-written, and no backup kept";
      }
    }
    for (const std::string& backup : backups) {
      EXPECT_EQ(test::ReadText(backups_ / backup), kOld) << backup;
    }
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> found = Entries(folder_);
    // Only a rename needs its source named: a kill as the finished copy is
    // renamed leaves it, complete, under its hidden name.
    if (call.name.starts_with("rename")) {
      std::erase_if(found, [&](const std::string& entry) {
        return entry.starts_with(".") &&
               std::ranges::find(c.new_contents, test::ReadText(folder_ / entry)) !=
                   c.new_contents.end();
      });
    }
    EXPECT_EQ(found, expected);
  }

  test::TempFolder temp_{"dos_file_kill"};
  const fs::path folder_ = temp_.Path() / "folder";
  const fs::path backups_ = temp_.Path() / "state/tiletools/backup";
};

TEST_F(DosFileKillTest, AKillAtAnyFileCallOfASaveLosesNothingAndLeavesNothing) {
  if (!HaveStrace()) {
    GTEST_SKIP() << "strace is not installed";
  }
  for (const KillCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    Reset(c);
    const fs::path log = temp_.Path() / "calls.log";
    ASSERT_EQ(Strace("-o " + log.string() + " -e trace=%file,%desc", c), 0);
    const std::vector<FileCall> calls = CallsOfSave(log);
    ASSERT_GT(calls.size(), 5u);
    int killed = 0;
    for (const FileCall& call : calls) {
      Reset(c);
      const std::string inject = call.name + ":signal=SIGKILL:when=" + std::to_string(call.ordinal);
      const int status = Strace("-o /dev/null -e trace=" + call.name + " -e inject=" + inject, c);
      killed += WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL;
      CheckAfterKill(c, call);
    }
    EXPECT_EQ(killed, static_cast<int>(calls.size())) << "every call ended the save";
  }
}

}  // namespace
}  // namespace pc::dos
