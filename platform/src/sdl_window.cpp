#include "sdl_window.h"

#include <array>
#include <string_view>

namespace pc::detail {

namespace {

constexpr int kDefaultScale = 3;

// SDL falls back to drivers that show nothing when there is no display; they
// count only when asked for by name.
bool ShowsNothing(const char* driver) {
  const std::string_view name = driver != nullptr ? driver : "";
  return (name == "offscreen" || name == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr;
}

}  // namespace

void ExpandToXrgb(const Screen& screen, std::uint32_t* out, int pitch) {
  std::array<std::uint32_t, 256> colours;
  for (int i = 0; i < 256; ++i) {
    const Rgb6& entry = screen.Palette()[i];
    colours[i] = (std::uint32_t{Expand6(entry.red)} << 16) |
                 (std::uint32_t{Expand6(entry.green)} << 8) | Expand6(entry.blue);
  }
  const std::uint8_t* pixel = screen.Memory().data();
  auto* row = reinterpret_cast<std::uint8_t*>(out);
  for (int y = 0; y < Screen::kHeight; ++y) {
    auto* target = reinterpret_cast<std::uint32_t*>(row);
    for (int x = 0; x < Screen::kWidth; ++x) {
      target[x] = colours[*pixel++];
    }
    row += pitch;
  }
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const std::string& title, std::string* error) {
  auto window = std::make_unique<SdlWindow>(PrivateKey{});
  const auto fail = [&] {
    *error = SDL_GetError();
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return fail();
  }
  window->video_.emplace();
  if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
    *error = "no display (DISPLAY and WAYLAND_DISPLAY are not set or not reachable)";
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  window->window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                         SDL_WINDOWPOS_CENTERED, Screen::kWidth * kDefaultScale,
                                         Screen::kHeight * kDefaultScale, SDL_WINDOW_RESIZABLE));
  if (!window->window_) {
    return fail();
  }
  window->renderer_.reset(SDL_CreateRenderer(window->window_.get(), -1, 0));
  if (!window->renderer_) {
    return fail();
  }
  window->texture_.reset(SDL_CreateTexture(window->renderer_.get(), SDL_PIXELFORMAT_RGB888,
                                           SDL_TEXTUREACCESS_STREAMING, Screen::kWidth,
                                           Screen::kHeight));
  if (!window->texture_) {
    return fail();
  }
  window->id_ = SDL_GetWindowID(window->window_.get());
  SDL_StartTextInput();
  return window;
}

SdlWindow::~SdlWindow() = default;

void SdlWindow::Present(const Screen& screen) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_.get(), nullptr, &pixels, &pitch) == 0) {
    ExpandToXrgb(screen, static_cast<std::uint32_t*>(pixels), pitch);
    SDL_UnlockTexture(texture_.get());
  }
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
  const Viewport viewport = FitViewport(width, height);
  const SDL_Rect target{viewport.x, viewport.y, viewport.width, viewport.height};
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &target);
  SDL_RenderPresent(renderer_.get());
}

Viewport SdlWindow::WindowViewport() const {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_.get(), &width, &height);
  return FitViewport(width, height);
}

}  // namespace pc::detail
