// The window that shows the screen in graphics mode. It lives in a module of
// its own, the only part of the platform that links SDL2, and is loaded the
// first time a window opens: scripted and text-only runs never load SDL2.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pc/screen.h"
#include "screen/viewport.h"

namespace pc::detail {

struct WindowPoint {
  int x = 0, y = 0;  // window coordinates, those of mouse events
};

// One window event as the platform sees it.
struct WindowEvent {
  enum class Type {
    kNone,        // nothing for the program
    kKeys,        // `keys`, as DOS key text
    kMotion,      // the pointer moved to `at`
    kButton,      // the left (or, if `right`, right) button went `down` or up at `at`
    kExposed,     // the window must be drawn again
    kScreenshot,  // F12: save the screen
    kClose,       // the user closed the window
  };
  Type type = Type::kNone;
  std::vector<std::string> keys;
  WindowPoint at;
  bool right = false;
  bool down = false;
};

class Window {
 public:
  virtual ~Window() = default;

  // The events that came, waiting up to `timeout_ms` for the first (0: not
  // at all, negative: as long as it takes); the display is read once.
  virtual std::vector<WindowEvent> Events(int timeout_ms) = 0;

  // Shows the screen: the `drawn` cells, or all of it when `whole` (after an
  // expose, a resize or a palette change).
  virtual void Present(const Screen& screen, const DrawnArea& drawn, bool whole) = 0;

  // Where the screen sits in window coordinates.
  virtual Viewport WindowViewport() const = 0;
  virtual WindowPoint Pointer() const = 0;

  virtual void SetTitle(const std::string& title) = 0;
};

// The reason a window fails for when there is no display to show it on.
inline constexpr const char* kNoDisplayReason =
    "no display (DISPLAY and WAYLAND_DISPLAY are not set or not reachable)";

// Loads the window module (once) and opens a window, or gives nothing with
// `error` set to the reason: kNoDisplayReason, the loader's reason naming
// every folder searched, or the system's.
std::unique_ptr<Window> OpenWindow(const std::string& title, std::string* error);

// Whether a window could open now: the module loads and finds a display.
// False with `error` set to the reason.
bool DisplayAvailable(std::string* error);

// The module's entry points, looked up by these names.
using OpenWindowEntry = void (*)(const std::string& title, std::unique_ptr<Window>& window,
                                 std::string& error);
inline constexpr char kOpenWindowEntry[] = "tiletools_open_window";
using CheckDisplayEntry = bool (*)(std::string& error);
inline constexpr char kCheckDisplayEntry[] = "tiletools_check_display";

}  // namespace pc::detail
