// The SDL2 window that shows the 320x200 screen: opened on graphics mode,
// closed on text mode, integer-scaled with the aspect kept.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "pc/screen.h"
#include "viewport.h"

namespace pc::detail {

// The screen with its palette applied as 0x00RRGGBB pixels, `pitch` bytes a
// row; what a frame upload writes into the texture.
void ExpandToXrgb(const Screen& screen, std::uint32_t* out, int pitch);

class SdlWindow {
  struct PrivateKey {};

 public:
  explicit SdlWindow(PrivateKey) {}
  // Opens the window, or nothing with `error` set to SDL's reason.
  static std::unique_ptr<SdlWindow> Open(const std::string& title, std::string* error);
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow();

  // Palette expansion, texture upload and the scaled copy to the window.
  void Present(const Screen& screen);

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
  struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
  };
  struct TextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
  };

  // Declared first so it is torn down last.
  std::optional<SdlSubsystem> video_;
  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
  std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
  std::uint32_t id_ = 0;
};

}  // namespace pc::detail
