// What stands behind a Machine: a scripted in-memory PC, or the terminal
// with an SDL2 window.
#pragma once

#include <cstdint>
#include <string>

#include "pc/screen.h"

namespace pc {

struct MouseState {
  int x = 0, y = 0;  // screen pixels
  bool left = false, right = false;
};

class Backend {
 public:
  virtual ~Backend() = default;

  virtual bool Scripted() const = 0;

  // Graphics mode shows the screen (a window opens); text mode hides it.
  virtual void EnterGraphicsMode() = 0;
  virtual void EnterTextMode() = 0;
  // Ends the program, as EnterGraphicsMode would, when no window can open.
  virtual void CheckDisplay() = 0;
  // The caption of the window, now and whenever it opens; scripted runs
  // have none.
  virtual void SetWindowTitle(const std::string& /*title*/) {}
  bool InGraphicsMode() const { return graphics_mode_; }
  Screen& Display() { return screen_; }

  // Input points: "" for no key, one character, or NUL and a scan code.
  virtual std::string ReadKeyNoWait() = 0;
  virtual std::string ReadKey() = 0;
  virtual bool KeyPressed() = 0;

  virtual MouseState Mouse() = 0;
  virtual void WaitForRetrace() = 0;
  virtual std::uint64_t Milliseconds() const = 0;
  // See Machine::NextChangeAt.
  virtual void NextChangeAt(std::uint64_t milliseconds) = 0;

 protected:
  explicit Backend(ChangeRecord record) : screen_(record) {}

  Screen screen_;
  bool graphics_mode_ = false;
};

}  // namespace pc
