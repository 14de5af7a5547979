// The Machine as programs see it: scripted runs, the mouse driver, retrace
// time, how long an idle key read on a terminal waits, how window mode fails
// without a display or without the window module, that only a window loads
// SDL2, and stop signals held for a program's before-stop hook.
#include "pc/machine.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "pc_test/file_fixtures.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

// The program name is also the prefix of the environment variable that names the script,
// PLATFORMTEST_INPUT, and appears in small letters at the start of error messages.
const MachineOptions kOptions{.program = "PLATFORMTEST",
                              .window_title = "platform test",
                              .close_message = "",
                              .close_status = 0};

// Points PLATFORMTEST_INPUT at a script with `text`.
void UseScript(const std::string& text) {
  // Both are static, so the scripts of one run share a folder and the growing number keeps a later
  // script from overwriting an earlier one.
  static const test::TempFolder folder("machine-test");
  static int count = 0;
  const fs::path file = folder / ("script_" + std::to_string(++count) + ".txt");
  std::ofstream(file) << text;
  // Call this before building the Machine, whose constructor already reads and checks the script.
  // setenv copies the text, so the local path may go away, and the 1 replaces the value left by an
  // earlier test.
  setenv("PLATFORMTEST_INPUT", file.c_str(), 1);
}

TEST(ScriptedMachine, KeysMouseAndTimeComeFromTheScript) {
  UseScript("mouse 319 199\ndown right\nkey Up\ntype ok\n");
  Machine machine(kOptions);
  EXPECT_TRUE(machine.Scripted());
  MouseRegisters reset{};
  machine.MouseCall(reset);
  EXPECT_EQ(reset.ax, 65535);
  // Function 1 has no results, so the registers the program passed in must come back as they were.
  MouseRegisters show{.ax = 1, .bx = 7, .cx = 8, .dx = 9};
  machine.MouseCall(show);
  EXPECT_EQ(show.bx, 7);
  EXPECT_EQ(show.dx, 9);

  machine.SetGraphicsMode();
  EXPECT_TRUE(machine.InGraphicsMode());
  // Each input point that finds no key waiting plays one line: this read takes the mouse line and
  // KeyPressed takes the button line. The status call then reports 319,199 and button value 2, the
  // right one.
  EXPECT_EQ(machine.ReadKeyNoWait(), "");
  EXPECT_FALSE(machine.KeyPressed());
  MouseRegisters status{.ax = 3};
  machine.MouseCall(status);
  EXPECT_EQ(status.bx, 2);
  EXPECT_EQ(status.cx, 319);
  EXPECT_EQ(status.dx, 199);
  // An extended key is a zero byte followed by a second byte. The length is given because a plain
  // literal would end at the zero.
  EXPECT_EQ(machine.ReadKey(), std::string("\0H", 2));
  machine.SetTextMode();
  EXPECT_FALSE(machine.InGraphicsMode());
  EXPECT_EQ(machine.ReadKey(), "o");  // text-mode keys come from the script too
  EXPECT_EQ(machine.ReadKeyNoWait(), "k");

  // None of the reads above moved the clock. In a scripted run time advances with the retraces, 70
  // of them to a second, so results do not depend on how fast the test runs.
  EXPECT_EQ(machine.Milliseconds(), 0u);
  for (int i = 0; i < 70; ++i) {
    machine.WaitForRetrace();
  }
  EXPECT_EQ(machine.Milliseconds(), 1000u);
}

TEST(ScriptedMachine, AByteOrderMarkStartsTheScript) {
  UseScript("\xEF\xBB\xBFkey a\n");
  Machine machine(kOptions);
  EXPECT_EQ(machine.ReadKey(), "a");
}

// A pipe can be read just once, so the script that is checked and the script that is played must
// come from the same read. The 2000 comment lines of 33 bytes bring it to about 66,000 bytes, more
// than the 65,536 a Linux pipe holds by default.
TEST(ScriptedMachine, AScriptFromAPipeIsCheckedAndPlayed) {
  int channel[2];
  ASSERT_EQ(pipe(channel), 0);
  std::string script = "key a\n";
  for (int i = 0; i < 2000; ++i) {
    script += "# more than a pipe holds at once\n";
  }
  script += "type bc\n";
  // Writing needs its own thread: it blocks when the pipe is full and goes on only as the
  // constructor reads. Closing the write end is what lets the reader see the end of the script.
  std::thread writer([&] {
    ASSERT_EQ(write(channel[1], script.data(), script.size()), ssize_t(script.size()));
    close(channel[1]);
  });
  setenv("PLATFORMTEST_INPUT", ("/dev/fd/" + std::to_string(channel[0])).c_str(), 1);
  Machine machine(kOptions);
  // This returns only when every byte has been written, which a script larger than the pipe allows
  // only if the constructor has been reading.
  writer.join();
  close(channel[0]);
  EXPECT_EQ(machine.ReadKey(), "a");
  EXPECT_EQ(machine.ReadKey(), "b");
  EXPECT_EQ(machine.ReadKey(), "c");
}

TEST(ScriptedMachine, GraphicsModeClearsTheScreenWithTheVgaPalette) {
  UseScript("key a\n");
  Machine machine(kOptions);
  // The pixel and the palette entry are changed first, so that the mode switch has something to
  // undo.
  machine.Display().SetPixel(4, 4, 9);
  machine.Display().SetPaletteEntry(0, {1, 1, 1});
  machine.SetGraphicsMode();
  EXPECT_EQ(machine.Display().Pixel(4, 4), 0);
  EXPECT_EQ(machine.Display().Palette(), DefaultVgaPalette());
}

TEST(ScriptedMachineDeathTest, AUsedUpScriptEndsTheRunWithStatus3) {
  // The first read takes the only key. The second does not block, yet it is still an input point,
  // and meeting the end of the script there ends the process.
  UseScript("key a\n");
  EXPECT_EXIT(
      {
        Machine machine(kOptions);
        machine.ReadKey();
        machine.ReadKeyNoWait();
      },
      testing::ExitedWithCode(3), "^input script ended\n$");
}

TEST(ScriptedMachineDeathTest, AMalformedLineStopsTheRunBeforeItStarts) {
  UseScript("key a\n\nkey Foo\nkey b\n");
  EXPECT_EXIT(Machine{kOptions}, testing::ExitedWithCode(2), ":3: unknown key name \"Foo\"\n$");
  UseScript("key a\n" + std::string(100'000, 'x') + "\n");
  EXPECT_EXIT(Machine{kOptions}, testing::ExitedWithCode(2),
              ":2: line longer than 65536 characters\n$");
  // The message must show the escape byte as the four characters \x1B, so that a script cannot
  // send control codes to the terminal. The pattern doubles the backslash and escapes the bracket
  // because it is a regular expression.
  UseScript("key a\nkey \x1b[2J\n");
  EXPECT_EXIT(Machine{kOptions}, testing::ExitedWithCode(2),
              ":2: unknown key name \"\\\\x1B\\[2J\"\n$");
  setenv("PLATFORMTEST_INPUT", "/nonexistent/script.txt", 1);
  EXPECT_EXIT(Machine{kOptions}, testing::ExitedWithCode(2),
              "cannot read input script /nonexistent/script.txt");
}

TEST(WindowMachineDeathTest, NoDisplayGivesTheReasonAndTheScriptHint) {
  // The statement runs in a child process, so the variables it removes stay set for the tests that
  // follow.
  EXPECT_EXIT(
      {
        unsetenv("PLATFORMTEST_INPUT");
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        Machine machine(kOptions);
        machine.SetGraphicsMode();
      },
      testing::ExitedWithCode(1),
      "^platformtest: cannot open a window: .+\nplatformtest: hint: .*PLATFORMTEST_INPUT");
}

// The probe reads one key in text mode; with standard input not a terminal
// the key is Enter, ready at once.
TEST(TextModeKeys, WithoutATerminalAKeyReadFindsEnter) {
  // The probe's path is a string literal joined into the command at compile time. PROBE_INPUT is
  // removed so that an inherited script cannot supply the key.
  std::FILE* pipe = popen("env -u PROBE_INPUT '" WINDOW_PROBE "' text </dev/null", "r");
  ASSERT_NE(pipe, nullptr);
  char line[64] = {};
  const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
  EXPECT_EQ(pclose(pipe), 0);
  // Checked after pclose, so the pipe is closed and the child collected even when no line came.
  ASSERT_TRUE(got);
  EXPECT_STREQ(line, "key 13\n");
}

// Standard input on a new terminal while it lives; `Type` writes to it.
class TerminalInput {
 public:
  TerminalInput() {
    int terminal = -1;
    if (openpty(&master_, &terminal, nullptr, nullptr, nullptr) == 0) {
      saved_ = dup(STDIN_FILENO);
      dup2(terminal, STDIN_FILENO);
      close(terminal);
    }
  }
  TerminalInput(const TerminalInput&) = delete;
  TerminalInput& operator=(const TerminalInput&) = delete;
  ~TerminalInput() {
    if (saved_ >= 0) {
      dup2(saved_, STDIN_FILENO);
      close(saved_);
    }
    if (master_ >= 0) {
      close(master_);
    }
  }
  bool Ready() const { return saved_ >= 0; }
  void Type(std::string_view text) const {
    EXPECT_EQ(write(master_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }

 private:
  int master_ = -1;
  int saved_ = -1;
};

// An input point sleeps until the change the program named, or, with none
// to come, until a key.
TEST(TextModeKeys, AnIdleKeyReadWaitsForTheNamedChangeOrAKey) {
  unsetenv("PLATFORMTEST_INPUT");
  const TerminalInput input;
  if (!input.Ready()) {
    GTEST_SKIP() << "no pseudo-terminal to read keys from (openpty failed)";
  }
  Machine machine(kOptions);

  const std::uint64_t change = machine.Milliseconds() + 150;
  machine.NextChangeAt(change);
  EXPECT_EQ(machine.ReadKeyNoWait(), "");
  EXPECT_GE(machine.Milliseconds(), change);

  std::thread typist([&input] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    input.Type("x");
  });
  machine.NextChangeAt(Machine::kNoChange);
  EXPECT_EQ(machine.ReadKeyNoWait(), "x");
  typist.join();

  machine.NextChangeAt(machine.Milliseconds());
  EXPECT_EQ(machine.ReadKeyNoWait(), "") << "a change already due only looks";
}

// What `command` prints on standard output, and its exit status.
std::pair<std::string, int> CommandOutput(const std::string& command) {
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return {"popen failed", -1};
  }
  std::string output;
  char buffer[256];
  // A line longer than the buffer arrives in pieces, which joining puts together again.
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
    output += buffer;
  }
  const int status = pclose(pipe);
  // A process ended by a signal has no exit status; -1 keeps it from passing for a success.
  return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// Asking for window mode is not enough to load the library: with a script set, the second command
// runs without it. Its key is q, code 113, and 65535 is the mouse driver's answer to a reset.
TEST(SdlLoading, OnlyAWindowLoadsSdl2) {
  const test::TempFolder folder("machine-test");
  const fs::path script = folder / "probe_script.txt";
  std::ofstream(script) << "key q\n";
  struct Case {
    std::string command;
    std::string output;
  };
  const std::vector<Case> cases = {
      {"env -u PROBE_INPUT '" WINDOW_PROBE "' text </dev/null", "key 13\nlibSDL2 not loaded\n"},
      {"PROBE_INPUT='" + script.string() + "' '" WINDOW_PROBE "' window",
       "reset 65535\nkey 113\nlibSDL2 not loaded\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CommandOutput(c.command), std::make_pair(c.output, 0)) << c.command;
  }
}

// A copy of the probe in a folder of its own, with or without a module beside
// it, run in window mode with no display: what it prints on standard error.
// The hint to run scripted comes only when the reason is the missing display.
TEST(SdlLoading, TheWindowModuleIsFoundBesideTheProgramOrTheReasonIsGiven) {
  const std::string hint =
      "probe: hint: without a display, run scripted: set PROBE_INPUT to an input script\n";
  struct Case {
    const char* what;
    const char* module;  // copied beside the probe as pc_window.so, if any
    std::string reason;  // the start of it
    bool hinted;
  };
  const test::TempFolder scratch("machine-test");
  // The module is searched for relative to the program, first in lib/tiletools under the parent
  // folder and then beside the program. The expected message lists both places in that order, then
  // the loader's error for the first.
  const fs::path folder = scratch.Path() / "lonely";
  const std::string searched =
      std::string(WINDOW_MODULE_NAME) + " not found in " +
      (folder.parent_path() / "lib/tiletools").string() + ", " + folder.string() + " (" +
      (folder.parent_path() / "lib/tiletools" / WINDOW_MODULE_NAME).string() +
      ": cannot open shared object file";
  const std::string beside = (folder / WINDOW_MODULE_NAME).string();
  // Kept outside the probe's folder, which is emptied before each case.
  const fs::path junk = scratch / "junk_module";
  std::ofstream(junk) << "not a module\n";
  const std::vector<Case> cases = {
      {"no module", nullptr, searched, false},
      {"a module that does not load", junk.c_str(), beside + ": ", false},
      // Nothing before the message: no complaint from SDL's Wayland probe.
      {"the module beside the program", WINDOW_MODULE,
       "no display (DISPLAY and WAYLAND_DISPLAY are not set or not reachable)\n" + hint, true},
  };
  for (const Case& c : cases) {
    // Starting from an empty folder keeps the module of one case from being found by the next.
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(WINDOW_PROBE, folder / "window_probe");
    if (c.module != nullptr) {
      fs::copy_file(c.module, beside);
    }
    // The order of the redirections matters: standard error is first sent to the pipe, then
    // standard output is thrown away. The other way round, both would be lost. XDG_RUNTIME_DIR is
    // removed too, since a Wayland socket can be found through it without WAYLAND_DISPLAY.
    const auto [output, status] = CommandOutput(
        "env -u PROBE_INPUT -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER '" +
        (folder / "window_probe").string() + "' window 2>&1 >/dev/null");
    EXPECT_EQ(status, 1) << c.what;
    const std::string prefix = "probe: cannot open a window: ";
    // Only the start is compared, because the rest of a loader error is worded by the system.
    EXPECT_EQ(output.substr(0, prefix.size() + c.reason.size()), prefix + c.reason)
        << c.what << ": " << output;
    EXPECT_EQ(output.find("hint:") != std::string::npos, c.hinted) << c.what << ": " << output;
    // Counting the line ends catches extra output that the comparison of the start would miss.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), c.hinted ? 2 : 1) << output;
  }
}

// In a child: a machine with a before-stop hook that writes "hook" to `out`,
// the signal raised, "raised" written, then an input point.
void RaiseThenReadKey(int signal_number, int out) {
  MachineOptions options = kOptions;
  options.before_stop = [out] { static_cast<void>(write(out, "hook ", 5)); };
  Machine machine(options);
  std::raise(signal_number);
  static_cast<void>(write(out, "raised ", 7));
  machine.ReadKeyNoWait();
  static_cast<void>(write(out, "read", 4));
  _exit(0);
}

struct StopRun {
  int status = 0;
  std::string written;
};

StopRun RunChild(int signal_number, bool ignored) {
  UseScript("wait 10\n");
  int pipe_ends[2];
  EXPECT_EQ(pipe(pipe_ends), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    if (ignored) {
      std::signal(signal_number, SIG_IGN);
    }
    RaiseThenReadKey(signal_number, pipe_ends[1]);
  }
  close(pipe_ends[1]);
  StopRun run;
  char buffer[64];
  for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
    run.written.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipe_ends[0]);
  waitpid(child, &run.status, 0);
  return run;
}

TEST(StopSignals, AHeldSignalRunsTheHookAtTheNextInputPointThenEndsTheProgram) {
  for (const int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    const StopRun run = RunChild(signal_number, false);
    EXPECT_EQ(run.written, "raised hook ") << signal_number;
    ASSERT_TRUE(WIFSIGNALED(run.status)) << signal_number;
    EXPECT_EQ(WTERMSIG(run.status), signal_number);
  }
}

// An input point on a terminal that waits for a key with nothing else to
// come still wakes for a signal held meanwhile.
TEST(StopSignals, AHeldSignalEndsAWaitForAKey) {
  unsetenv("PLATFORMTEST_INPUT");
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    alarm(10);
    const TerminalInput input;
    const int out = pipe_ends[1];
    MachineOptions options = kOptions;
    options.before_stop = [out] { static_cast<void>(write(out, "hook", 4)); };
    Machine machine(options);
    std::thread raiser([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      kill(getpid(), SIGTERM);
    });
    raiser.detach();
    for (;;) {
      machine.NextChangeAt(Machine::kNoChange);
      machine.ReadKeyNoWait();
    }
  }
  close(pipe_ends[1]);
  char buffer[16] = {};
  const ssize_t got = read(pipe_ends[0], buffer, sizeof buffer - 1);
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0), "hook");
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

TEST(StopSignals, OneTheProgramWasStartedIgnoringStaysIgnored) {
  const StopRun run = RunChild(SIGHUP, true);
  EXPECT_EQ(run.written, "raised read");
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 0);
}

}  // namespace
}  // namespace pc
