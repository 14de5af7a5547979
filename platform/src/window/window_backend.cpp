#include "window/window_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "pc/dos_file.h"
#include "text/ascii.h"

namespace pc::detail {

namespace {

std::string LowerCase(std::string text) {
  std::ranges::transform(text, text.begin(), AsciiLower);
  return text;
}

[[noreturn]] void ExitWithoutWindow(const MachineOptions& options, const std::string& error) {
  const std::string program = LowerCase(options.program);
  std::fflush(stdout);
  std::fprintf(stderr, "%s: cannot open a window: %s\n", program.c_str(), error.c_str());
  if (error == kNoDisplayReason) {
    std::fprintf(stderr,
                 "%s: hint: without a display, run scripted: set %s_INPUT to an input "
                 "script\n",
                 program.c_str(), options.program.c_str());
  }
  std::exit(1);
}

}  // namespace

WindowBackend::WindowBackend(const MachineOptions& options, Screen& screen, const FramePacer& pacer)
    : options_(options), screen_(screen), pacer_(pacer) {
  std::string error;
  window_ = OpenWindow(options_.window_title, &error);
  if (!window_) {
    ExitWithoutWindow(options_, error);
  }
  pointer_ = window_->Pointer();
}

std::string WindowBackend::TakeKey() {
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

std::string WindowBackend::ReadKey() {
  PresentDue(true);
  while (keys_.empty()) {
    ReadEvents(-1);
    PresentDue(true);
  }
  events_fresh_ = false;
  return TakeKey();
}

void WindowBackend::WaitForInput(Clock::time_point deadline) {
  if (!PresentDue(false)) {
    deadline = std::min(deadline, pacer_.NextBoundary(Clock::now()));
  }
  const int timeout = MillisecondsUntil(deadline);
  if (timeout == 0 && events_fresh_) {
    events_fresh_ = false;
    return;
  }
  ReadEvents(timeout);
}

bool WindowBackend::PresentDue(bool now) {
  const ScreenChanges& changes = screen_.Changes();
  if (!needs_redraw_ && !changes.palette && !changes.drawn.Any()) {
    return true;
  }
  const std::int64_t frame = pacer_.FrameAt(Clock::now());
  if (!now && frame == presented_frame_) {
    return false;
  }
  window_->Present(screen_, changes.drawn, needs_redraw_ || changes.palette);
  screen_.ForgetChanges();
  presented_frame_ = frame;
  needs_redraw_ = false;
  return true;
}

MouseState WindowBackend::Mouse() {
  if (!events_fresh_) {
    ReadEvents(0);
  }
  events_fresh_ = false;
  MouseState state = mouse_;
  state.left = state.left || pressed_left_;
  state.right = state.right || pressed_right_;
  pressed_left_ = pressed_right_ = false;
  const ScreenPoint point = WindowToScreen(pointer_.x, pointer_.y, window_->WindowViewport());
  state.x = point.x;
  state.y = point.y;
  return state;
}

void WindowBackend::WaitForRetrace(Clock::time_point boundary) {
  PresentDue(true);
  const std::size_t keys_before = keys_.size();
  while (Clock::now() < boundary && keys_.size() == keys_before) {
    ReadEvents(MillisecondsUntil(boundary));
    if (needs_redraw_) {
      PresentDue(true);
    }
  }
}

void WindowBackend::ReadEvents(int timeout_ms) {
  for (WindowEvent& event : window_->Events(timeout_ms)) {
    Handle(event);
  }
  events_fresh_ = true;
}

void WindowBackend::Handle(WindowEvent& event) {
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

void WindowBackend::HandleButton(const WindowEvent& button) {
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
std::string WindowBackend::ScreenshotName() const {
  const std::string stem = LowerCase(options_.program);
  for (int number = 1;; ++number) {
    char name[64];
    std::snprintf(name, sizeof name, "%s-%03d.png", stem.c_str(), number);
    if (!dos::Find(name)) {
      return name;
    }
  }
}

void WindowBackend::SaveScreenshot() {
  const std::string name = ScreenshotName();
  std::string error;
  if (screen_.SavePng(name, &error)) {
    std::fprintf(stderr, "screenshot saved as %s\n", name.c_str());
  } else {
    std::fprintf(stderr, "cannot save screenshot %s: %s\n", name.c_str(), error.c_str());
  }
}

void WindowBackend::CloseRequested() {
  window_.reset();
  if (options_.before_stop) {
    options_.before_stop();
  }
  std::fflush(stdout);
  if (!options_.close_message.empty()) {
    std::fprintf(stderr, "%s\n", options_.close_message.c_str());
  }
  std::exit(options_.close_status);
}

void CheckDisplayOrExit(const MachineOptions& options) {
  std::string error;
  if (!DisplayAvailable(&error)) {
    ExitWithoutWindow(options, error);
  }
}

}  // namespace pc::detail
