// Switches between the two modes: the window backend while graphics mode
// lasts, the terminal backend otherwise. One frame clock paces both.
#include "interactive_backend.h"

#include "frame_pacer.h"
#include "terminal_backend.h"
#include "window_backend.h"

namespace pc::detail {

namespace {

class InteractiveBackend final : public Backend {
 public:
  using Clock = FramePacer::Clock;

  explicit InteractiveBackend(const MachineOptions& options) : options_(options) {}

  bool Scripted() const override { return false; }

  void EnterGraphicsMode() override {
    // A repeated call in graphics mode keeps the open window and just presents the whole screen
    // again.
    if (!window_) {
      window_ = std::make_unique<WindowBackend>(options_, screen_, pacer_);
    }
    graphics_mode_ = true;
    window_->PresentWhole();
  }

  void CheckDisplay() override {
    if (!window_) {
      CheckDisplayOrExit(options_);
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

  // Made for polling loops. A waiting key is reported at once. Without one, the first call in a
  // frame returns false straight away, and later calls in that frame wait for input or the
  // boundary, so an idle loop does not spin. A frame lasts about 14.3 ms, so a second poll 4 ms
  // into it waits at most about 10 ms.
  bool KeyPressed() override {
    ModeBackend& mode = Current();
    if (mode.KeyWaiting()) {
      return true;
    }
    const Clock::time_point now = Clock::now();
    if (pacer_.FirstIdleOfFrame(now)) {
      mode.PresentIfDue(false);
      return false;
    }
    mode.WaitForInput(pacer_.NextBoundary(now));
    mode.PresentIfDue(false);
    return mode.KeyWaiting();
  }

  std::string ReadKey() override { return Current().ReadKey(); }
  MouseState Mouse() override { return Current().Mouse(); }

  void WaitForRetrace() override { Current().WaitForRetrace(pacer_.NextBoundary(Clock::now())); }

  std::uint64_t Milliseconds() const override { return pacer_.Milliseconds(Clock::now()); }

 private:
  ModeBackend& Current() {
    if (window_) {
      return *window_;
    }
    return terminal_;
  }

  MachineOptions options_;
  FramePacer pacer_;
  TerminalBackend terminal_;
  // Declared last and so destroyed first, while the options and the pacer passed to the window
  // still exist.
  std::unique_ptr<WindowBackend> window_;
};

}  // namespace

std::unique_ptr<Backend> MakeInteractiveBackend(const MachineOptions& options) {
  return std::make_unique<InteractiveBackend>(options);
}

}  // namespace pc::detail
