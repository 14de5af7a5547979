// Switches between the two modes: the window backend while graphics mode
// lasts, the terminal backend otherwise. One frame clock paces both.
#include "interactive_backend.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

#include "frame_pacer.h"
#include "text/terminal_backend.h"
#include "window/window_backend.h"

namespace pc::detail {

namespace {

// While stop signals are held for the program's hook, which acts at an input
// point, no idle wait outlasts this.
constexpr FramePacer::Clock::duration kHeldSignalWait = std::chrono::milliseconds(500);

class InteractiveBackend final : public Backend {
 public:
  using Clock = FramePacer::Clock;

  explicit InteractiveBackend(const MachineOptions& options)
      : Backend(ChangeRecord::kKept), options_(options) {}

  bool Scripted() const override { return false; }

  void EnterGraphicsMode() override {
    if (!window_) {
      window_ = std::make_unique<WindowBackend>(options_, screen_, pacer_);
    }
    graphics_mode_ = true;
  }

  void CheckDisplay() override {
    if (!window_) {
      CheckDisplayOrExit(options_);
    }
  }

  void SetWindowTitle(const std::string& title) override {
    options_.window_title = title;
    if (window_) {
      window_->SetTitle(title);
    }
  }

  void EnterTextMode() override {
    // With the window gone, Current() falls back to the terminal.
    window_.reset();
    graphics_mode_ = false;
  }

  std::string ReadKeyNoWait() override {
    if (!KeyPressed()) {
      return std::string();
    }
    return Current().TakeKey();
  }

  // An input point without a key ready waits for input until the program's
  // next change, or paces the loop at the frame rate.
  bool KeyPressed() override {
    ModeBackend& mode = Current();
    if (!mode.KeyReady()) {
      mode.WaitForInput(IdleDeadline());
    }
    return mode.KeyReady();
  }

  std::string ReadKey() override { return Current().ReadKey(); }
  MouseState Mouse() override { return Current().Mouse(); }

  void WaitForRetrace() override { Current().WaitForRetrace(pacer_.NextBoundary(Clock::now())); }

  std::uint64_t Milliseconds() const override { return pacer_.Milliseconds(Clock::now()); }

  void NextChangeAt(std::uint64_t milliseconds) override { next_change_ = milliseconds; }

 private:
  // The change the program named for this input point; without one the
  // first idle input point of a frame only looks, the others wait for the
  // next frame.
  Clock::time_point IdleDeadline() {
    const Clock::time_point now = Clock::now();
    if (const std::optional<std::uint64_t> change = std::exchange(next_change_, std::nullopt)) {
      const Clock::time_point named =
          *change == Machine::kNoChange ? kNoDeadline : pacer_.TimeAt(*change);
      return options_.before_stop ? std::min(named, now + kHeldSignalWait) : named;
    }
    return pacer_.FirstIdleOfFrame(now) ? now : pacer_.NextBoundary(now);
  }

  ModeBackend& Current() {
    if (window_) {
      return *window_;
    }
    return terminal_;
  }

  MachineOptions options_;
  FramePacer pacer_;
  TerminalBackend terminal_;
  std::unique_ptr<WindowBackend> window_;
  std::optional<std::uint64_t> next_change_;
};

}  // namespace

std::unique_ptr<Backend> MakeInteractiveBackend(const MachineOptions& options) {
  return std::make_unique<InteractiveBackend>(options);
}

}  // namespace pc::detail
