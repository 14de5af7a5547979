// The SDL2 window that shows the 320x200 screen: opened on graphics mode,
// closed on text mode, integer-scaled with the aspect kept. Frames go to the
// window surface, and only the 8x8 cells that changed are sent again.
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

namespace pc::detail {

// The screen with its palette applied as 0x00RRGGBB pixels, `pitch` bytes a
// row.
void ExpandToXrgb(const Screen& screen, std::uint32_t* out, int pitch);

class SdlWindow {
  struct PrivateKey {};

 public:
  // Opens the window, or nothing with `error` set to the reason.
  static std::unique_ptr<SdlWindow> Open(const std::string& title, std::string* error);
  explicit SdlWindow(PrivateKey) {}
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow();

  // Shows the screen: the cells changed since the last frame, or all of it
  // when `whole` (after an expose or a resize) or when the palette changed.
  void Present(const Screen& screen, bool whole);

  // Where the screen sits in window coordinates (those of mouse events).
  Viewport WindowViewport() const;

  std::uint32_t Id() const { return id_; }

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
  void PresentWhole(SDL_Surface* target, const Viewport& viewport);

  // Declared first so it is torn down last.
  std::optional<SdlSubsystem> video_;
  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  std::unique_ptr<SDL_Surface, SurfaceDeleter> frame_;  // 320x200, palette applied
  std::array<std::uint8_t, Screen::kWidth * Screen::kHeight> shown_{};
  Palette6 shown_palette_{};
  bool shown_any_ = false;
  std::uint32_t id_ = 0;
};

}  // namespace pc::detail
