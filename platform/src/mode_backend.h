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

  // Whether a key is ready among the input already read; reads nothing.
  virtual bool KeyReady() = 0;
  // The key KeyReady found.
  virtual std::string TakeKey() = 0;
  // Shows the screen and waits for a key, and takes it.
  virtual std::string ReadKey() = 0;
  // Shows what was drawn, then waits for input (a key; in a window any
  // event) until `deadline`; a deadline already past only looks.
  virtual void WaitForInput(Clock::time_point deadline) = 0;
  virtual MouseState Mouse() = 0;
  // Shows what was drawn and waits for the frame boundary `boundary`; in a
  // window a key that comes first ends the wait.
  virtual void WaitForRetrace(Clock::time_point boundary) = 0;
};

}  // namespace pc::detail
