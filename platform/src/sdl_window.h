// The SDL2 window that shows the 320x200 screen: opened on graphics mode,
// closed on text mode, integer-scaled with the aspect kept. Frames go to the
// window surface, and only the 8x8 cells that changed are sent again. Built
// into the window module only.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/screen.h"
#include "viewport.h"
#include "window.h"

namespace pc::detail {

class SdlWindow final : public Window {
  struct PrivateKey {};

 public:
  // Opens the window, or nothing with `error` set to the reason.
  static std::unique_ptr<SdlWindow> Open(const std::string& title, std::string* error);
  // Whether SDL finds a display to open a window on; false with `error` set.
  static bool DisplayAvailable(std::string* error);
  explicit SdlWindow(PrivateKey) {}
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow() override;

  bool NextEvent(int timeout_ms, WindowEvent& event) override;
  void Present(const Screen& screen, bool whole) override;
  Viewport WindowViewport() const override;
  WindowPoint Pointer() const override;

 private:
  struct SdlSubsystem {
    ~SdlSubsystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
  };
  struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  };
  struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
  };

  // The rectangles of screen pixels whose 8x8 cells differ from the last frame.
  std::vector<SDL_Rect> ChangedCells(const Screen& screen) const;

  // Declared first so it is torn down last.
  std::optional<SdlSubsystem> video_;
  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  std::unique_ptr<SDL_Surface, SurfaceDeleter> frame_;  // 320x200, palette applied
  std::array<std::uint8_t, Screen::kWidth * Screen::kHeight> shown_{};
  Palette6 shown_palette_{};
  bool shown_any_ = false;
};

}  // namespace pc::detail
