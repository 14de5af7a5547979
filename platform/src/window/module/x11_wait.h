// Waiting for a window's input on its X connection itself. SDL's wait reads
// the connection a dozen times a call, which a loop paced at the frame rate
// would pay every frame; this asks the kernel once. Built into the window
// module only.
#pragma once

#include <SDL.h>

#include <optional>

struct _XDisplay;

namespace pc::detail {

class X11Wait {
 public:
  // Nothing when the window is not on an X display.
  static std::optional<X11Wait> For(SDL_Window* window);

  // Sends what is queued for the server, then waits up to `timeout_ms` (0:
  // not at all, negative: as long as it takes) for something to read. False
  // when nothing came, so SDL need not be asked.
  bool WaitForInput(int timeout_ms) const;

 private:
  explicit X11Wait(_XDisplay* display) : display_(display) {}

  _XDisplay* display_;
};

}  // namespace pc::detail
