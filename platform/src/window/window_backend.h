// Graphics mode of the interactive PC: a window shows the screen, and keys
// and the mouse come from its events. It lives as long as graphics mode.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "mode_backend.h"
#include "pc/machine.h"
#include "window/window.h"

namespace pc::detail {

class WindowBackend final : public ModeBackend {
 public:
  // Opens the window that shows `screen`, or ends the program with the
  // reason. `options`, `screen` and `pacer` outlive the window.
  WindowBackend(const MachineOptions& options, Screen& screen, const FramePacer& pacer);

  void SetTitle(const std::string& title) { window_->SetTitle(title); }

  bool KeyReady() override { return !keys_.empty(); }
  std::string TakeKey() override;
  std::string ReadKey() override;
  void WaitForInput(Clock::time_point deadline) override;
  MouseState Mouse() override;
  void WaitForRetrace(Clock::time_point boundary) override;

 private:
  // Shows what drawing changed, at most once a frame unless `now`; false
  // when a frame is still owed.
  bool PresentDue(bool now);
  // Reads the window's events once, waiting up to `timeout_ms` for the first.
  void ReadEvents(int timeout_ms);
  void Handle(WindowEvent& event);
  void HandleButton(const WindowEvent& button);
  std::string ScreenshotName() const;
  void SaveScreenshot();
  [[noreturn]] void CloseRequested();

  const MachineOptions& options_;
  Screen& screen_;
  const FramePacer& pacer_;
  std::unique_ptr<Window> window_;
  std::deque<std::string> keys_;
  MouseState mouse_;  // buttons; the position is kept in window coordinates
  // A press is seen by the next mouse poll even when released before it.
  bool pressed_left_ = false;
  bool pressed_right_ = false;
  WindowPoint pointer_;
  std::int64_t presented_frame_ = -1;
  bool needs_redraw_ = true;
  // Events were read since the program last looked at them: an input point
  // that only looks, or the mouse poll after a wait, needs no read of its own.
  bool events_fresh_ = false;
};

// Ends the program, as opening the window would, when no window can open.
void CheckDisplayOrExit(const MachineOptions& options);

}  // namespace pc::detail
