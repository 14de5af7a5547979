#include "window/module/x11_wait.h"

#include <SDL_syswm.h>
#include <poll.h>

namespace pc::detail {

std::optional<X11Wait> X11Wait::For(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return std::nullopt;
  }
  return X11Wait(info.info.x11.display);
}

bool X11Wait::WaitForInput(int timeout_ms) const {
  XFlush(display_);
  if (XEventsQueued(display_, QueuedAlready) > 0) {
    return true;
  }
  pollfd connection{ConnectionNumber(display_), POLLIN, 0};
  return poll(&connection, 1, timeout_ms) > 0;
}

}  // namespace pc::detail
