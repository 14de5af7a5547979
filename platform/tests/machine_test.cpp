// The Machine as programs see it: scripted runs, the mouse driver, retrace
// time, and how window mode fails without a display.
#include "pc/machine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace pc {
namespace {

namespace fs = std::filesystem;

const MachineOptions kOptions{.program = "PLATFORMTEST",
                              .window_title = "platform test",
                              .close_message = "",
                              .close_status = 0};

// Points PLATFORMTEST_INPUT at a script with `text`.
void UseScript(const std::string& text) {
  static int count = 0;
  const fs::path file = fs::path(testing::TempDir()) / ("machine_test_" + std::to_string(getpid()) +
                                                        "_" + std::to_string(++count) + ".txt");
  std::ofstream(file) << text;
  setenv("PLATFORMTEST_INPUT", file.c_str(), 1);
}

TEST(ScriptedMachine, KeysMouseAndTimeComeFromTheScript) {
  UseScript("mouse 319 199\ndown right\nkey Up\ntype ok\n");
  Machine machine(kOptions);
  EXPECT_TRUE(machine.Scripted());
  MouseRegisters reset{};
  machine.MouseCall(reset);
  EXPECT_EQ(reset.ax, 65535);
  MouseRegisters show{.ax = 1, .bx = 7, .cx = 8, .dx = 9};
  machine.MouseCall(show);
  EXPECT_EQ(show.bx, 7);
  EXPECT_EQ(show.dx, 9);

  machine.SetGraphicsMode();
  EXPECT_TRUE(machine.InGraphicsMode());
  EXPECT_EQ(machine.ReadKeyNoWait(), "");
  EXPECT_FALSE(machine.KeyPressed());
  MouseRegisters status{.ax = 3};
  machine.MouseCall(status);
  EXPECT_EQ(status.bx, 2);
  EXPECT_EQ(status.cx, 319);
  EXPECT_EQ(status.dx, 199);
  EXPECT_EQ(machine.ReadKey(), std::string("\0H", 2));
  machine.SetTextMode();
  EXPECT_FALSE(machine.InGraphicsMode());
  EXPECT_EQ(machine.ReadKey(), "o");  // text-mode keys come from the script too
  EXPECT_EQ(machine.ReadKeyNoWait(), "k");

  EXPECT_EQ(machine.Milliseconds(), 0u);
  for (int i = 0; i < 70; ++i) {
    machine.WaitForRetrace();
  }
  EXPECT_EQ(machine.Milliseconds(), 1000u);
}

TEST(ScriptedMachine, GraphicsModeClearsTheScreenWithTheVgaPalette) {
  UseScript("key a\n");
  Machine machine(kOptions);
  machine.Display().SetPixel(4, 4, 9);
  machine.Display().SetPaletteEntry(0, {1, 1, 1});
  machine.SetGraphicsMode();
  EXPECT_EQ(machine.Display().Pixel(4, 4), 0);
  EXPECT_EQ(machine.Display().Palette(), DefaultVgaPalette());
}

TEST(ScriptedMachineDeathTest, AUsedUpScriptEndsTheRunWithStatus3) {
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
  setenv("PLATFORMTEST_INPUT", "/nonexistent/script.txt", 1);
  EXPECT_EXIT(Machine{kOptions}, testing::ExitedWithCode(2),
              "cannot read input script /nonexistent/script.txt");
}

TEST(WindowMachineDeathTest, NoDisplayGivesTheReasonAndTheScriptHint) {
  EXPECT_EXIT(
      {
        unsetenv("PLATFORMTEST_INPUT");
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        Machine machine(kOptions);
        machine.SetGraphicsMode();
      },
      testing::ExitedWithCode(1), "cannot open a window: .+\n.*PLATFORMTEST_INPUT");
}

// The probe reads one key in text mode; with standard input not a terminal
// the key is Enter, ready at once.
TEST(TextModeKeys, WithoutATerminalAKeyReadFindsEnter) {
  std::FILE* pipe = popen("env -u PROBE_INPUT '" WINDOW_PROBE "' text </dev/null", "r");
  ASSERT_NE(pipe, nullptr);
  char line[64] = {};
  const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
  EXPECT_EQ(pclose(pipe), 0);
  ASSERT_TRUE(got);
  EXPECT_STREQ(line, "key 13\n");
}

}  // namespace
}  // namespace pc
