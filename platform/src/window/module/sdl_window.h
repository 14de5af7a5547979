// The SDL2 window that shows the 320x200 screen: opened on graphics mode,
// closed on text mode, integer-scaled with the aspect kept. Only the pixels
// that drawing touched are converted, scaled and sent: to the X server
// straight where the window is on one at a whole scale, else through the
// window surface. Built into the window module only.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/screen.h"
#include "screen/drawn_rectangles.h"
#include "screen/scaler.h"
#include "screen/viewport.h"
#include "window/module/x11_frame.h"
#include "window/module/x11_wait.h"
#include "window/window.h"

namespace pc::detail {

// One start of SDL's video, stopped when this ends.
struct SdlVideo {
  SdlVideo() = default;
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
  ~SdlVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

class SdlWindow final : public Window {
  struct PrivateKey {};

 public:
  // Opens the window, or nothing with `error` set to the reason.
  static std::unique_ptr<SdlWindow> Open(const std::string& title, std::string* error);
  // Whether SDL finds a display to open a window on; false with `error` set.
  // Video stays started for the window that follows.
  static bool DisplayAvailable(std::string* error);
  explicit SdlWindow(PrivateKey) {}
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow() override;

  std::vector<WindowEvent> Events(int timeout_ms) override;
  void Present(const Screen& screen, const DrawnArea& drawn, bool whole) override;
  Viewport WindowViewport() const override;
  WindowPoint Pointer() const override;
  void SetTitle(const std::string& title) override;

 private:
  struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  };
  struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
  };

  // Shows `rects` of the screen; false when there was nowhere to show them.
  bool PresentToX(const Screen& screen, const std::vector<PixelRect>& rects, bool whole,
                  const Viewport& viewport, int width, int height);
  bool PresentToSurface(const Screen& screen, const std::vector<PixelRect>& rects, bool whole);
  // Scales `rect` of the screen into block_ and puts it in its place.
  void PutBlock(const Screen& screen, const PixelRect& rect, int scale, const Viewport& viewport);
  // Draws `rects` of the screen into the window surface, or into frame_ and
  // from there scaled into it where the surface or the scale needs that;
  // the window rectangles to send.
  std::vector<SDL_Rect> Draw(const Screen& screen, const std::vector<PixelRect>& rects,
                             SDL_Surface* target, const Viewport& viewport);

  // Declared first so it is torn down last.
  std::optional<SdlVideo> video_;
  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  std::unique_ptr<SDL_Surface, SurfaceDeleter> frame_;  // 320x200, palette applied
  FramePalette target_palette_{};                       // as pixels of the window surface
  FramePalette frame_palette_{};                        // as pixels of frame_ and of X blocks
  std::optional<X11Wait> x11_;
  std::unique_ptr<X11Frame> x11_frame_;
  std::vector<std::uint32_t> block_;  // the pixels of one block for the X server
  int shown_width_ = 0;               // the window's size at the last presentation
  int shown_height_ = 0;
};

}  // namespace pc::detail
