// One display mode of the interactive PC: where keys and the mouse come from
// and how the screen is shown. The terminal serves text mode, the window
// graphics mode.
#pragma once

#include <string>

#include "backend.h"
#include "frame_pacer.h"

namespace pc::detail {

class ModeBackend {
 public:
  using Clock = FramePacer::Clock;

  virtual ~ModeBackend() = default;

  // Without waiting: whether a key is ready.
  virtual bool KeyWaiting() = 0;
  // The key KeyWaiting found.
  virtual std::string TakeKey() = 0;
  // Waits for a key and takes it.
  virtual std::string ReadKey() = 0;
  // Waits for input (a key; in a window any event) or the deadline.
  virtual void WaitForInput(Clock::time_point deadline) = 0;
  // Shows the screen when it changed, at most once a frame unless `now`.
  virtual void PresentIfDue(bool now) = 0;
  virtual MouseState Mouse() = 0;
  // Waits for the frame boundary `boundary`.
  virtual void WaitForRetrace(Clock::time_point boundary) = 0;
};

}  // namespace pc::detail
