#include "window/module/sdl_window.h"

#include <algorithm>
#include <string_view>
#include <type_traits>

#include "window/module/key_map.h"

namespace pc::detail {

namespace {

constexpr int kDefaultScale = 3;
// The most pixels sent to the X server in one block: a whole screen, or a
// big window's, goes as bands of rows.
constexpr int kMostBlockPixels = 1 << 16;

// SDL falls back to drivers that show nothing when there is no display; they
// count only when asked for by name.
bool ShowsNothing(const char* driver) {
  const std::string_view name = driver != nullptr ? driver : "";
  return (name == "offscreen" || name == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr;
}

// libwayland's own rule: without WAYLAND_SOCKET, a display name that is not a
// path needs an absolute XDG_RUNTIME_DIR.
bool WaylandUnreachable() {
  if (SDL_getenv("WAYLAND_SOCKET") != nullptr) {
    return false;
  }
  const char* display = SDL_getenv("WAYLAND_DISPLAY");
  if (display != nullptr && display[0] == '/') {
    return false;
  }
  const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
  return runtime == nullptr || runtime[0] != '/';
}

// SDL's Wayland probe prints an error of its own when it cannot connect; the
// other drivers are then tried alone, in SDL's order.
void SkipUnreachableWayland() {
  if (SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr || !WaylandUnreachable()) {
    return;
  }
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string_view name = SDL_GetVideoDriver(i);
    if (name != "wayland") {
      drivers += drivers.empty() ? "" : ",";
      drivers += name;
    }
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

WindowEvent KeyDownEvent(const SDL_KeyboardEvent& key) {
  WindowEvent event;
  if (key.keysym.sym == SDLK_F12) {
    if (key.repeat == 0) {
      event.type = WindowEvent::Type::kScreenshot;
    }
    return event;
  }
  if (std::optional<std::string> text = DosKeyForKeyDown(key.keysym.sym, key.keysym.mod)) {
    event.type = WindowEvent::Type::kKeys;
    event.keys.push_back(std::move(*text));
  }
  return event;
}

WindowEvent Translate(const SDL_Event& sdl) {
  using Type = WindowEvent::Type;
  WindowEvent event;
  switch (sdl.type) {
    case SDL_QUIT:
      event.type = Type::kClose;
      break;
    case SDL_WINDOWEVENT:
      if (sdl.window.event == SDL_WINDOWEVENT_CLOSE) {
        event.type = Type::kClose;
      } else if (sdl.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 sdl.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        event.type = Type::kExposed;
      }
      break;
    case SDL_KEYDOWN:
      return KeyDownEvent(sdl.key);
    case SDL_TEXTINPUT:
      event.type = Type::kKeys;
      event.keys = DosKeysForText(sdl.text.text);
      break;
    case SDL_MOUSEMOTION:
      event.type = Type::kMotion;
      event.at = {sdl.motion.x, sdl.motion.y};
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Other buttons only move the pointer.
      event.type = sdl.button.button == SDL_BUTTON_LEFT || sdl.button.button == SDL_BUTTON_RIGHT
                       ? Type::kButton
                       : Type::kMotion;
      event.at = {sdl.button.x, sdl.button.y};
      event.right = sdl.button.button == SDL_BUTTON_RIGHT;
      event.down = sdl.type == SDL_MOUSEBUTTONDOWN;
      break;
    default:
      break;
  }
  return event;
}

// The screen's palette as pixels of `format`.
FramePalette PaletteFor(const Screen& screen, const SDL_PixelFormat* format) {
  FramePalette colours;
  for (int i = 0; i < 256; ++i) {
    const Rgb6& entry = screen.Palette()[i];
    colours[i] = SDL_MapRGB(format, Expand6(entry.red), Expand6(entry.green), Expand6(entry.blue));
  }
  return colours;
}

Frame32 FrameOf(SDL_Surface* surface) {
  return {static_cast<std::uint8_t*>(surface->pixels), surface->pitch};
}

// Where the screen pixels of `rect` land in the window, at the viewport's
// whole scale.
SDL_Rect InWindow(const PixelRect& rect, const Viewport& viewport) {
  const int scale = viewport.width / Screen::kWidth;
  return {viewport.x + rect.x * scale, viewport.y + rect.y * scale, rect.width * scale,
          rect.height * scale};
}

// Set by a display check that found a display: its start of video waits for
// the window that follows.
bool g_video_kept = false;

// Starts SDL's video on a driver that shows something; false with `error`
// set otherwise, and then video is not started.
bool StartVideo(std::string* error) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SkipUnreachableWayland();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = SDL_GetError();
    return false;
  }
  if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    *error = kNoDisplayReason;
    return false;
  }
  return true;
}

}  // namespace

bool SdlWindow::DisplayAvailable(std::string* error) {
  if (!g_video_kept) {
    g_video_kept = StartVideo(error);
  }
  return g_video_kept;
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const std::string& title, std::string* error) {
  auto window = std::make_unique<SdlWindow>(PrivateKey{});
  const auto fail = [&] {
    *error = SDL_GetError();
    return nullptr;
  };
  if (!g_video_kept && !StartVideo(error)) {
    return nullptr;
  }
  g_video_kept = false;
  window->video_.emplace();
  // Where frames cannot go to the X server straight, the native
  // framebuffer: sending changed cells costs next to nothing, where a GL
  // texture would redraw the whole window in software on many machines.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  window->window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                         SDL_WINDOWPOS_CENTERED, Screen::kWidth * kDefaultScale,
                                         Screen::kHeight * kDefaultScale, SDL_WINDOW_RESIZABLE));
  if (!window->window_) {
    return fail();
  }
  window->frame_.reset(SDL_CreateRGBSurfaceWithFormat(0, Screen::kWidth, Screen::kHeight, 32,
                                                      SDL_PIXELFORMAT_RGB888));
  if (!window->frame_) {
    return fail();
  }
  SDL_StartTextInput();
  window->x11_ = X11Wait::For(window->window_.get());
  window->x11_frame_ = X11Frame::For(window->window_.get());
  return window;
}

SdlWindow::~SdlWindow() = default;

std::vector<WindowEvent> SdlWindow::Events(int timeout_ms) {
  std::vector<WindowEvent> events;
  if (x11_) {
    if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) && !x11_->WaitForInput(timeout_ms)) {
      return events;
    }
    // SDL only reads what came: waiting again for an event of its own would
    // outlast the deadline when what came brings none (a property change).
    timeout_ms = 0;
  }
  SDL_Event sdl;
  const int got = timeout_ms < 0    ? SDL_WaitEvent(&sdl)
                  : timeout_ms == 0 ? SDL_PollEvent(&sdl)
                                    : SDL_WaitEventTimeout(&sdl, timeout_ms);
  if (got == 0) {
    return events;
  }
  events.push_back(Translate(sdl));
  // The rest of what that read brought, without reading again.
  while (SDL_PeepEvents(&sdl, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    events.push_back(Translate(sdl));
  }
  return events;
}

WindowPoint SdlWindow::Pointer() const {
  WindowPoint point;
  SDL_GetMouseState(&point.x, &point.y);
  return point;
}

void SdlWindow::SetTitle(const std::string& title) {
  SDL_SetWindowTitle(window_.get(), title.c_str());
}

void SdlWindow::Present(const Screen& screen, const DrawnArea& drawn, bool whole) {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_.get(), &width, &height);
  // A window of a new size holds nothing yet.
  whole = whole || width != shown_width_ || height != shown_height_;
  const std::vector<PixelRect> rects =
      whole ? std::vector<PixelRect>{{0, 0, Screen::kWidth, Screen::kHeight}}
            : DrawnRectangles(drawn);
  if (rects.empty()) {
    return;
  }
  const Viewport viewport = FitViewport(width, height);
  if (whole) {
    frame_palette_ = PaletteFor(screen, frame_->format);
  }
  const bool shown = x11_frame_ && viewport.width % Screen::kWidth == 0
                         ? PresentToX(screen, rects, whole, viewport, width, height)
                         : PresentToSurface(screen, rects, whole);
  if (shown) {
    shown_width_ = width;
    shown_height_ = height;
  }
}

bool SdlWindow::PresentToX(const Screen& screen, const std::vector<PixelRect>& rects, bool whole,
                           const Viewport& viewport, int width, int height) {
  if (whole) {
    x11_frame_->ClearAround(viewport, width, height);
  }
  const int scale = viewport.width / Screen::kWidth;
  for (const PixelRect& rect : rects) {
    const int band = std::max(1, kMostBlockPixels / (rect.width * scale * scale));
    for (int top = rect.y; top < rect.y + rect.height; top += band) {
      PutBlock(screen, {rect.x, top, rect.width, std::min(band, rect.y + rect.height - top)}, scale,
               viewport);
    }
  }
  x11_frame_->Flush();
  return true;
}

void SdlWindow::PutBlock(const Screen& screen, const PixelRect& rect, int scale,
                         const Viewport& viewport) {
  const SDL_Rect where = InWindow(rect, viewport);
  block_.resize(static_cast<std::size_t>(where.w) * static_cast<std::size_t>(where.h));
  ScaleInto(screen, frame_palette_, rect, scale,
            {reinterpret_cast<std::uint8_t*>(block_.data()), where.w * 4}, viewport.x - where.x,
            viewport.y - where.y);
  x11_frame_->Put(block_.data(), where.x, where.y, where.w, where.h);
}

bool SdlWindow::PresentToSurface(const Screen& screen, const std::vector<PixelRect>& rects,
                                 bool whole) {
  SDL_Surface* target = SDL_GetWindowSurface(window_.get());
  if (target == nullptr) {
    return false;
  }
  const Viewport viewport = FitViewport(target->w, target->h);
  if (whole) {
    target_palette_ = PaletteFor(screen, target->format);
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
  }
  std::vector<SDL_Rect> updates = Draw(screen, rects, target, viewport);
  if (whole || updates.empty()) {
    SDL_UpdateWindowSurface(window_.get());
  } else {
    SDL_UpdateWindowSurfaceRects(window_.get(), updates.data(), static_cast<int>(updates.size()));
  }
  return true;
}

std::vector<SDL_Rect> SdlWindow::Draw(const Screen& screen, const std::vector<PixelRect>& rects,
                                      SDL_Surface* target, const Viewport& viewport) {
  const bool whole_scale = viewport.width % Screen::kWidth == 0;
  const int scale = viewport.width / Screen::kWidth;
  std::vector<SDL_Rect> updates;
  if (whole_scale && target->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(target)) {
    for (const PixelRect& rect : rects) {
      ScaleInto(screen, target_palette_, rect, scale, FrameOf(target), viewport.x, viewport.y);
      updates.push_back(InWindow(rect, viewport));
    }
    return updates;
  }
  if (SDL_LockSurface(frame_.get()) != 0) {
    return updates;
  }
  for (const PixelRect& rect : rects) {
    ScaleInto(screen, frame_palette_, rect, 1, FrameOf(frame_.get()), 0, 0);
  }
  SDL_UnlockSurface(frame_.get());
  if (!whole_scale) {
    // Scaled pieces would not meet without seams: the whole frame goes.
    SDL_Rect where{viewport.x, viewport.y, viewport.width, viewport.height};
    SDL_BlitScaled(frame_.get(), nullptr, target, &where);
    return updates;
  }
  for (const PixelRect& rect : rects) {
    SDL_Rect source{rect.x, rect.y, rect.width, rect.height};
    SDL_Rect where = InWindow(rect, viewport);
    updates.push_back(where);
    SDL_BlitScaled(frame_.get(), &source, target, &where);
  }
  return updates;
}

Viewport SdlWindow::WindowViewport() const {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_.get(), &width, &height);
  return FitViewport(width, height);
}

}  // namespace pc::detail

// The module's entry point; everything else in it stays hidden.
extern "C" __attribute__((visibility("default"))) void tiletools_open_window(
    const std::string& title, std::unique_ptr<pc::detail::Window>& window, std::string& error) {
  window = pc::detail::SdlWindow::Open(title, &error);
}
static_assert(std::is_same_v<decltype(&tiletools_open_window), pc::detail::OpenWindowEntry>);

extern "C" __attribute__((visibility("default"))) bool tiletools_check_display(std::string& error) {
  return pc::detail::SdlWindow::DisplayAvailable(&error);
}
static_assert(std::is_same_v<decltype(&tiletools_check_display), pc::detail::CheckDisplayEntry>);
