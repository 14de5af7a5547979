// The PC the programs run on: console, display, keyboard, mouse driver and
// retrace. Backed either by the terminal and an SDL2 window, or, when the
// program's script variable (MOZAIQ_INPUT, QUADTONE_INPUT) names a file, by
// an in-memory screen with every input event read from that file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "pc/screen.h"

namespace pc {

struct MouseRegisters {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};

struct MachineOptions {
  std::string program;        // upper case; the script variable is <program>_INPUT
  std::string window_title;   // the window caption
  std::string close_message;  // printed on standard error when the window is closed
  int close_status = 0;       // exit status when the window is closed
  // Runs before the window's close button or a stop signal (SIGINT,
  // SIGTERM, SIGHUP, SIGQUIT) ends the program. With it the signals are held
  // back and act at the next input point, after it: the program must reach
  // input points often (a wait for a key without a time limit would hold a
  // signal until the key comes).
  std::function<void()> before_stop = nullptr;
};

class Backend;

class Machine {
 public:
  // Reads the script when its variable is set. A malformed script or an
  // unreadable script file ends the program here: line number and reason on
  // standard error, exit status 2.
  explicit Machine(const MachineOptions& options);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;
  ~Machine();  // closes the window, restores the terminal

  bool Scripted() const;
  // Whether standard output is a terminal (cursor control works there).
  bool ConsoleIsTerminal() const;

  // Text console (standard output).
  void ClearText();
  void Print(std::string_view text);        // no line break
  void PrintLine(std::string_view text);    // with a line break
  void SetTextCursor(int row, int column);  // from 1, on the 80x25 text screen
  void SetCursorShape(int start_line, int end_line);

  // Display. Setting graphics mode opens the window (if any) and clears the
  // screen to index 0 with the default VGA palette; text mode closes it.
  // Window mode without a display prints "cannot open a window" with the
  // reason and a hint about the script variable, and exits with status 1.
  void SetGraphicsMode();
  // Ends the program now, as SetGraphicsMode would, when it could not open
  // the window; for a program that has more to do before it opens it.
  void CheckDisplay();
  void SetTextMode();
  bool InGraphicsMode() const;
  Screen& Display();
  // The window's caption from now on (scripted runs have no window).
  void SetWindowTitle(std::string_view title);

  // Keyboard, as DOS key text: "" for no key, one character, or NUL followed
  // by the scan code of an extended key. Each call is an input point.
  std::string ReadKeyNoWait();
  std::string ReadKey();  // waits for a key
  bool KeyPressed();      // without waiting, whether a key is ready

  // Mouse driver: request 0 (reset: AX 65535 with a mouse, 0 without),
  // 1 (show pointer), 3 (BX bit 0 left, bit 1 right, CX x, DX y in screen
  // pixels). Other requests leave the registers as they are.
  void MouseCall(MouseRegisters& registers);

  // One displayed frame at 70 Hz.
  void WaitForRetrace();

  // Milliseconds since start; scripted runs count 1000/70 per retrace wait.
  std::uint64_t Milliseconds() const;

  // When the program's next change of its own (a blink) falls, on the
  // Milliseconds clock: the next input point that finds no key waits for
  // input (a key; in a window any event) until then, where it would
  // otherwise pace the loop at the frame rate. kNoChange: nothing changes
  // until input comes. With a before-stop hook the wait lasts at most half a
  // second, so a held stop signal still acts. Scripted runs, whose input
  // points never wait, ignore it.
  static constexpr std::uint64_t kNoChange = UINT64_MAX;
  void NextChangeAt(std::uint64_t milliseconds);

 private:
  // Ends the program by a stop signal held back meanwhile, if one came.
  void StopIfSignalled();

  std::unique_ptr<Backend> backend_;
  std::function<void()> before_stop_;
};

}  // namespace pc
