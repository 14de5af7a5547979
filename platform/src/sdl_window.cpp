/*
 * Shows the 320x200 screen in an SDL window and turns SDL events into window events. Open starts
 * video, then creates the window and a 32-bit frame for scaled blits. Present compares the screen
 * with the copy it last showed and sends only the changed 8x8 cells, or the whole frame when that
 * copy cannot be relied on. It writes straight into the window surface where format and scale
 * allow, and otherwise goes through the frame. Two exported C functions at the end open a window
 * and test for a display.
 */
#include "sdl_window.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "key_map.h"
#include "xrgb.h"

namespace pc::detail {

namespace {

constexpr int kDefaultScale = 3;
constexpr int kCell = 8;
constexpr int kCellColumns = Screen::kWidth / kCell;
constexpr int kCellRows = Screen::kHeight / kCell;
// More changed runs than this are sent as one whole frame.
constexpr std::size_t kMostRects = 64;

// SDL falls back to drivers that show nothing when there is no display; they
// count only when asked for by name.
bool ShowsNothing(const char* driver) {
  const std::string_view name = driver != nullptr ? driver : "";
  // Asks the environment, not the hint, because SkipUnreachableWayland may have set the hint
  // itself to a list that includes these drivers.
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
  // A driver already chosen through the hint is left alone.
  if (SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr || !WaylandUnreachable()) {
    return;
  }
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string_view name = SDL_GetVideoDriver(i);
    if (name != "wayland") {
      // Builds a comma-separated list: x11, wayland and offscreen become "x11,offscreen".
      drivers += drivers.empty() ? "" : ",";
      drivers += name;
    }
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

WindowEvent KeyDownEvent(const SDL_KeyboardEvent& key) {
  WindowEvent event;
  if (key.keysym.sym == SDLK_F12) {
    // A held F12 repeats, but only its first press asks for a screenshot; the repeats return an
    // event of the default type.
    if (key.repeat == 0) {
      event.type = WindowEvent::Type::kScreenshot;
    }
    return event;
  }
  // When this gives nothing, the event keeps its default type. Typed characters arrive separately
  // as SDL_TEXTINPUT, which Translate handles.
  if (std::optional<std::string> text = DosKeyForKeyDown(key.keysym.sym, key.keysym.mod)) {
    event.type = WindowEvent::Type::kKeys;
    event.keys.push_back(std::move(*text));
  }
  return event;
}

// SDL events with no case here come back with the default type, so NextEvent can return true for
// an event that asks for nothing.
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

bool CellDiffers(const std::uint8_t* a, const std::uint8_t* b, int column, int row) {
  for (int y = row * kCell; y < (row + 1) * kCell; ++y) {
    // Start of one pixel row of the cell: column 2, row 1 begins at 8 * 320 + 16 = 2576.
    const std::size_t at = static_cast<std::size_t>(y) * Screen::kWidth + column * kCell;
    if (std::memcmp(a + at, b + at, kCell) != 0) {
      return true;
    }
  }
  return false;
}

SDL_Rect Scaled(const SDL_Rect& rect, const Viewport& viewport) {
  // Exact only when the viewport width is a multiple of 320, which Present makes sure of before it
  // draws single cells. At width 960 the scale is 3, and a run at x = 8, 16 wide, lands 24 pixels
  // into the viewport, 48 wide.
  const int scale = viewport.width / Screen::kWidth;
  return {viewport.x + rect.x * scale, viewport.y + rect.y * scale, rect.w * scale, rect.h * scale};
}

using SurfaceColours = std::array<std::uint32_t, 256>;

// The screen's palette as pixels of `target`.
SurfaceColours ColoursFor(const Screen& screen, const SDL_Surface* target) {
  // Mapped through the target's own format, so DrawScaled can store the values without converting
  // each pixel.
  SurfaceColours colours;
  for (int i = 0; i < 256; ++i) {
    const Rgb6& entry = screen.Palette()[i];
    colours[i] =
        SDL_MapRGB(target->format, Expand6(entry.red), Expand6(entry.green), Expand6(entry.blue));
  }
  return colours;
}

// Draws the screen pixels of `cells` into a 32-bit surface at a whole scale.
void DrawScaled(const Screen& screen, const SurfaceColours& colours, SDL_Surface* target,
                const Viewport& viewport, const SDL_Rect& cells) {
  const int scale = viewport.width / Screen::kWidth;
  const std::size_t row_bytes = static_cast<std::size_t>(cells.w) * scale * 4;
  auto* base = static_cast<std::uint8_t*>(target->pixels);
  for (int y = cells.y; y < cells.y + cells.h; ++y) {
    // The pitch counts bytes and may exceed the visible width times 4, so rows are found by byte
    // address.
    auto* first = base + static_cast<std::size_t>(viewport.y + y * scale) * target->pitch +
                  static_cast<std::size_t>(viewport.x + cells.x * scale) * 4;
    auto* out = reinterpret_cast<std::uint32_t*>(first);
    const std::uint8_t* pixel = screen.Memory().data() + y * Screen::kWidth + cells.x;
    for (int x = 0; x < cells.w; ++x) {
      std::fill_n(out, scale, colours[pixel[x]]);
      out += scale;
    }
    // The first window row is built pixel by pixel; the other scale - 1 rows are copies of it.
    for (int copy = 1; copy < scale; ++copy) {
      std::memcpy(first + static_cast<std::size_t>(copy) * target->pitch, first, row_bytes);
    }
  }
}

// Starts SDL's video on a driver that shows something; false with `error`
// set otherwise, and then video is not started.
bool StartVideo(std::string* error) {
  // Otherwise SDL would catch SIGINT and SIGTERM and turn them into quit events. This hint and the
  // driver list take effect only if set before video starts.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SkipUnreachableWayland();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = SDL_GetError();
    return false;
  }
  if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
    // Undoes the successful start above, so that a false result means video is not running.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    *error = kNoDisplayReason;
    return false;
  }
  return true;
}

}  // namespace

bool SdlWindow::DisplayAvailable(std::string* error) {
  if (!StartVideo(error)) {
    return false;
  }
  // Only a probe: video is stopped again, and Open starts it anew.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const std::string& title, std::string* error) {
  auto window = std::make_unique<SdlWindow>(PrivateKey{});
  // Reads SDL's error while `window` still exists, before its cleanup can call SDL again.
  const auto fail = [&] {
    *error = SDL_GetError();
    return nullptr;
  };
  if (!StartVideo(error)) {
    return nullptr;
  }
  // Set only once StartVideo has succeeded, because after a failure video is not running.
  window->video_.emplace();
  // The native framebuffer: sending changed cells costs next to nothing,
  // where a GL texture would redraw the whole window in software on many
  // machines.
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
  // Without text input SDL sends no SDL_TEXTINPUT events, and typed characters would not arrive.
  SDL_StartTextInput();
  return window;
}

SdlWindow::~SdlWindow() = default;

bool SdlWindow::NextEvent(int timeout_ms, WindowEvent& event) {
  SDL_Event sdl;
  // A negative timeout waits without limit, 0 only polls, and a positive one waits at most that
  // many milliseconds.
  const int got = timeout_ms < 0    ? SDL_WaitEvent(&sdl)
                  : timeout_ms == 0 ? SDL_PollEvent(&sdl)
                                    : SDL_WaitEventTimeout(&sdl, timeout_ms);
  if (got == 0) {
    return false;
  }
  event = Translate(sdl);
  return true;
}

WindowPoint SdlWindow::Pointer() const {
  WindowPoint point;
  SDL_GetMouseState(&point.x, &point.y);
  return point;
}

// Joins neighbouring changed cells of a row into one rectangle in screen pixels: columns 3 to 5 of
// row 2 give x 24, y 16, width 24, height 8. Runs are not joined across rows.
std::vector<SDL_Rect> SdlWindow::ChangedCells(const Screen& screen) const {
  std::vector<SDL_Rect> rects;
  const std::uint8_t* now = screen.Memory().data();
  for (int row = 0; row < kCellRows; ++row) {
    for (int column = 0; column < kCellColumns;) {
      if (!CellDiffers(now, shown_.data(), column, row)) {
        ++column;
        continue;
      }
      const int first = column;
      while (column < kCellColumns && CellDiffers(now, shown_.data(), column, row)) {
        ++column;
      }
      rects.push_back({first * kCell, row * kCell, (column - first) * kCell, kCell});
    }
  }
  return rects;
}

void SdlWindow::Present(const Screen& screen, bool whole) {
  // Fetched on every call, because resizing the window makes the earlier surface invalid.
  SDL_Surface* target = SDL_GetWindowSurface(window_.get());
  if (target == nullptr) {
    return;
  }
  const Viewport viewport = FitViewport(target->w, target->h);
  // A new palette recolours pixels whose indices did not change, so comparing cells would miss it.
  // At a fractional scale cell edges fall between window pixels, so single cells cannot be redrawn
  // exactly.
  whole = whole || !shown_any_ || screen.Palette() != shown_palette_ ||
          viewport.width % Screen::kWidth != 0;
  const std::vector<SDL_Rect> changed = whole ? std::vector<SDL_Rect>() : ChangedCells(screen);
  if (!whole && changed.empty()) {
    return;
  }
  // DrawScaled writes 32-bit pixels at a whole scale without locking, so all three conditions must
  // hold.
  const bool direct = target->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(target) &&
                      viewport.width % Screen::kWidth == 0;
  if (!direct) {
    if (SDL_LockSurface(frame_.get()) != 0) {
      return;
    }
    ExpandToXrgb(screen, static_cast<std::uint32_t*>(frame_->pixels), frame_->pitch);
    SDL_UnlockSurface(frame_.get());
  }
  // Recorded only after the early returns, so a frame that could not be drawn is tried again next
  // time. `changed` had to be computed before this, as afterwards no cell would differ.
  std::copy(screen.Memory().begin(), screen.Memory().end(), shown_.begin());
  shown_palette_ = screen.Palette();
  shown_any_ = true;
  const SurfaceColours colours = direct ? ColoursFor(screen, target) : SurfaceColours{};
  if (whole || changed.size() > kMostRects) {
    // Blackens the bars around the viewport too; the path for single cells never touches them.
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    if (direct) {
      DrawScaled(screen, colours, target, viewport, {0, 0, Screen::kWidth, Screen::kHeight});
    } else {
      SDL_Rect where{viewport.x, viewport.y, viewport.width, viewport.height};
      SDL_BlitScaled(frame_.get(), nullptr, target, &where);
    }
    SDL_UpdateWindowSurface(window_.get());
    return;
  }
  std::vector<SDL_Rect> updates;
  for (SDL_Rect cells : changed) {
    const SDL_Rect scaled = Scaled(cells, viewport);
    if (direct) {
      DrawScaled(screen, colours, target, viewport, cells);
    } else {
      SDL_Rect where = scaled;  // the blit may clip it
      SDL_BlitScaled(frame_.get(), &cells, target, &where);
    }
    updates.push_back(scaled);
  }
  // Sends only the listed rectangles to the window; the rest keeps what earlier calls drew.
  SDL_UpdateWindowSurfaceRects(window_.get(), updates.data(), static_cast<int>(updates.size()));
}

Viewport SdlWindow::WindowViewport() const {
  int width = 0;
  int height = 0;
  // Measures the window in the units of SDL's mouse positions, whereas Present measures the
  // surface in pixels.
  SDL_GetWindowSize(window_.get(), &width, &height);
  return FitViewport(width, height);
}

}  // namespace pc::detail

// The module's entry point; everything else in it stays hidden.
extern "C" __attribute__((visibility("default"))) void tiletools_open_window(
    const std::string& title, std::unique_ptr<pc::detail::Window>& window, std::string& error) {
  // On failure `window` becomes null and `error` holds the reason.
  window = pc::detail::SdlWindow::Open(title, &error);
}
// A C symbol carries no parameter types, so a mismatch with the type used to call it would go
// unnoticed without this check.
static_assert(std::is_same_v<decltype(&tiletools_open_window), pc::detail::OpenWindowEntry>);

extern "C" __attribute__((visibility("default"))) bool tiletools_check_display(std::string& error) {
  return pc::detail::SdlWindow::DisplayAvailable(&error);
}
static_assert(std::is_same_v<decltype(&tiletools_check_display), pc::detail::CheckDisplayEntry>);
