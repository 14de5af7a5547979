#include "window_backend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <thread>

#include "ascii.h"
#include "frame_pacer.h"
#include "pc/dos_file.h"
#include "terminal.h"
#include "window.h"

namespace pc::detail {

namespace {

using Clock = FramePacer::Clock;

// Whole milliseconds until `deadline`, rounded up so a wait never ends early.
int MillisecondsUntil(Clock::time_point deadline) {
  const auto left = deadline - Clock::now();
  if (left <= Clock::duration::zero()) {
    return 0;
  }
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

std::string LowerCase(std::string text) {
  std::ranges::transform(text, text.begin(), AsciiLower);
  return text;
}

class WindowBackend final : public Backend {
 public:
  explicit WindowBackend(const MachineOptions& options) : options_(options) {}

  bool Scripted() const override { return false; }

  void EnterGraphicsMode() override {
    if (!window_) {
      OpenWindowOrExit();
    }
    graphics_mode_ = true;
    needs_redraw_ = true;
    PresentIfDue(true);
  }

  void CheckDisplay() override {
    std::string error;
    if (!window_ && !DisplayAvailable(&error)) {
      ExitWithoutWindow(error);
    }
  }

  void EnterTextMode() override {
    window_.reset();
    keys_.clear();
    mouse_ = {};
    pressed_left_ = pressed_right_ = false;
    graphics_mode_ = false;
  }

  std::string ReadKeyNoWait() override {
    if (!KeyPressed()) {
      return std::string();
    }
    return TakeKey();
  }

  bool KeyPressed() override {
    if (KeyWaiting()) {
      return true;
    }
    const Clock::time_point now = Clock::now();
    if (pacer_.FirstIdleOfFrame(now)) {
      PresentIfDue(false);
      return false;
    }
    WaitForInput(pacer_.NextBoundary(now));
    PresentIfDue(false);
    return KeyWaiting();
  }

  std::string ReadKey() override {
    if (!window_) {
      while (!terminal_.Poll(-1)) {
      }
      return terminal_.TakeKey();
    }
    PumpEvents();
    PresentIfDue(true);
    while (keys_.empty()) {
      WindowEvent event;
      if (window_->NextEvent(-1, event)) {
        Handle(event);
        PumpEvents();
      }
      if (needs_redraw_) {
        PresentIfDue(true);
      }
    }
    return TakeKey();
  }

  MouseState Mouse() override {
    if (!window_) {
      return mouse_;
    }
    PumpEvents();
    MouseState state = mouse_;
    state.left = state.left || pressed_left_;
    state.right = state.right || pressed_right_;
    pressed_left_ = pressed_right_ = false;
    const ScreenPoint point = WindowToScreen(pointer_.x, pointer_.y, window_->WindowViewport());
    state.x = point.x;
    state.y = point.y;
    return state;
  }

  void WaitForRetrace() override {
    const Clock::time_point boundary = pacer_.NextBoundary(Clock::now());
    if (!window_) {
      std::this_thread::sleep_until(boundary);
      return;
    }
    while (Clock::now() < boundary) {
      WaitForInput(boundary);
    }
    PresentIfDue(true);
  }

  std::uint64_t Milliseconds() const override { return pacer_.Milliseconds(Clock::now()); }

 private:
  void OpenWindowOrExit() {
    std::string error;
    window_ = OpenWindow(options_.window_title, &error);
    if (!window_) {
      ExitWithoutWindow(error);
    }
    pointer_ = window_->Pointer();
  }

  [[noreturn]] void ExitWithoutWindow(const std::string& error) {
    const std::string program = LowerCase(options_.program);
    std::fflush(stdout);
    std::fprintf(stderr, "%s: cannot open a window: %s\n", program.c_str(), error.c_str());
    if (error == kNoDisplayReason) {
      std::fprintf(stderr,
                   "%s: hint: without a display, run scripted: set %s_INPUT to an input "
                   "script\n",
                   program.c_str(), options_.program.c_str());
    }
    std::exit(1);
  }

  // Without waiting: whether a key is ready, window or terminal.
  bool KeyWaiting() {
    if (!window_) {
      return terminal_.Poll(0);
    }
    PumpEvents();
    return !keys_.empty();
  }

  std::string TakeKey() {
    if (!window_) {
      return terminal_.TakeKey();
    }
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
  }

  // Waits for one event (a key on the terminal) or the deadline.
  void WaitForInput(Clock::time_point deadline) {
    const int timeout = MillisecondsUntil(deadline);
    if (!window_) {
      terminal_.Poll(timeout);
      return;
    }
    WindowEvent event;
    if (timeout > 0 && window_->NextEvent(timeout, event)) {
      Handle(event);
    }
    PumpEvents();
  }

  void PumpEvents() {
    WindowEvent event;
    while (window_ && window_->NextEvent(0, event)) {
      Handle(event);
    }
  }

  // Shows the screen when it changed (or the window needs it), at most once
  // a frame unless `now`.
  void PresentIfDue(bool now) {
    if (!window_ || (!needs_redraw_ && screen_.Version() == presented_version_)) {
      return;
    }
    const std::int64_t frame = pacer_.FrameAt(Clock::now());
    if (!now && frame == presented_frame_) {
      return;
    }
    window_->Present(screen_, needs_redraw_);
    presented_version_ = screen_.Version();
    presented_frame_ = frame;
    needs_redraw_ = false;
  }

  void Handle(WindowEvent& event) {
    switch (event.type) {
      case WindowEvent::Type::kClose:
        CloseRequested();
      case WindowEvent::Type::kExposed:
        needs_redraw_ = true;
        break;
      case WindowEvent::Type::kScreenshot:
        SaveScreenshot();
        break;
      case WindowEvent::Type::kKeys:
        for (std::string& key : event.keys) {
          keys_.push_back(std::move(key));
        }
        break;
      case WindowEvent::Type::kMotion:
        pointer_ = event.at;
        break;
      case WindowEvent::Type::kButton:
        HandleButton(event);
        break;
      case WindowEvent::Type::kNone:
        break;
    }
  }

  void HandleButton(const WindowEvent& button) {
    if (button.right) {
      mouse_.right = button.down;
      pressed_right_ = pressed_right_ || button.down;
    } else {
      mouse_.left = button.down;
      pressed_left_ = pressed_left_ || button.down;
    }
    pointer_ = button.at;
  }

  // The first free name <program>-NNN.png in the current folder.
  std::string ScreenshotName() const {
    const std::string stem = LowerCase(options_.program);
    for (int number = 1;; ++number) {
      char name[64];
      std::snprintf(name, sizeof name, "%s-%03d.png", stem.c_str(), number);
      if (!dos::Find(name)) {
        return name;
      }
    }
  }

  void SaveScreenshot() {
    const std::string name = ScreenshotName();
    std::string error;
    if (screen_.SavePng(name, &error)) {
      std::fprintf(stderr, "screenshot saved as %s\n", name.c_str());
    } else {
      std::fprintf(stderr, "cannot save screenshot %s: %s\n", name.c_str(), error.c_str());
    }
  }

  [[noreturn]] void CloseRequested() {
    window_.reset();
    std::fflush(stdout);
    if (!options_.close_message.empty()) {
      std::fprintf(stderr, "%s\n", options_.close_message.c_str());
    }
    std::exit(options_.close_status);
  }

  MachineOptions options_;
  Terminal terminal_;
  FramePacer pacer_;
  std::unique_ptr<Window> window_;
  std::deque<std::string> keys_;
  MouseState mouse_;  // buttons; the position is kept in window coordinates
  // A press is seen by the next mouse poll even when released before it.
  bool pressed_left_ = false;
  bool pressed_right_ = false;
  WindowPoint pointer_;
  std::uint64_t presented_version_ = 0;
  std::int64_t presented_frame_ = -1;
  bool needs_redraw_ = true;
};

}  // namespace

std::unique_ptr<Backend> MakeWindowBackend(const MachineOptions& options) {
  return std::make_unique<WindowBackend>(options);
}

}  // namespace pc::detail
