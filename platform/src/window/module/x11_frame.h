// Pixels sent to an X server straight from small blocks of the module's own.
// SDL's window surface waits for the server's answer after every update and
// keeps a frame the size of the window, whose rows a thin outline's sides
// each miss the cache on; a block holds just the pixels sent, and is sent
// without waiting. Built into the window module only.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "screen/viewport.h"

namespace pc::detail {

class X11Frame {
  struct PrivateKey {};

 public:
  // Nothing when the window is not on an X display or its visual does not
  // take 32-bit xRGB pixels as they are.
  static std::unique_ptr<X11Frame> For(SDL_Window* window);
  struct Connection;  // the display, the window, a graphics context, an image
  X11Frame(PrivateKey, std::unique_ptr<Connection> connection);
  X11Frame(const X11Frame&) = delete;
  X11Frame& operator=(const X11Frame&) = delete;
  ~X11Frame();

  // Sends `width` x `height` pixels, row after row, to window position
  // (x, y); they are only read, and free to change once this returns.
  void Put(std::uint32_t* pixels, int x, int y, int width, int height);
  // Fills a window of `width` x `height` black around `viewport`.
  void ClearAround(const Viewport& viewport, int width, int height);
  // Sends what was put.
  void Flush();

 private:
  std::unique_ptr<Connection> connection_;
};

}  // namespace pc::detail
