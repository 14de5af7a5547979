#include "window/module/x11_frame.h"

#include <SDL_syswm.h>

#include <bit>
#include <vector>

namespace pc::detail {

struct X11Frame::Connection {
  Connection(Display* on, ::Window to, const XWindowAttributes& attributes)
      : display(on), window(to), gc(XCreateGC(on, to, 0, nullptr)) {
    block.format = ZPixmap;
    block.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    block.bitmap_unit = 32;
    block.bitmap_bit_order = block.byte_order;
    block.bitmap_pad = 32;
    block.depth = attributes.depth;
    block.bits_per_pixel = 32;
    block.red_mask = attributes.visual->red_mask;
    block.green_mask = attributes.visual->green_mask;
    block.blue_mask = attributes.visual->blue_mask;
    XSetForeground(on, gc, 0);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { XFreeGC(display, gc); }

  Display* display;
  ::Window window;
  GC gc;           // foreground black
  XImage block{};  // the pixels being put, never freed through it
};

namespace {

// The blocks' pixels, 0x00RRGGBB, as the visual's. SDL gives a DirectColor
// visual colour maps that pass each channel through unchanged.
bool TakesXrgb(const XWindowAttributes& attributes) {
  const Visual* visual = attributes.visual;
  return attributes.depth == 24 &&
         (visual->c_class == TrueColor || visual->c_class == DirectColor) &&
         visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF;
}

}  // namespace

std::unique_ptr<X11Frame> X11Frame::For(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return nullptr;
  }
  XWindowAttributes attributes;
  if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0 ||
      !TakesXrgb(attributes)) {
    return nullptr;
  }
  return std::make_unique<X11Frame>(
      PrivateKey{},
      std::make_unique<Connection>(info.info.x11.display, info.info.x11.window, attributes));
}

X11Frame::X11Frame(PrivateKey, std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)) {}

X11Frame::~X11Frame() = default;

void X11Frame::Put(std::uint32_t* pixels, int x, int y, int width, int height) {
  Connection& to = *connection_;
  XImage& block = to.block;
  block.width = width;
  block.height = height;
  block.bytes_per_line = width * 4;
  block.data = reinterpret_cast<char*>(pixels);
  if (XInitImage(&block) != 0) {
    XPutImage(to.display, to.window, to.gc, &block, 0, 0, x, y, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
  }
}

void X11Frame::ClearAround(const Viewport& viewport, int width, int height) {
  const int below = viewport.y + viewport.height;
  const int right = viewport.x + viewport.width;
  std::vector<XRectangle> bars;
  const auto add = [&](int x, int y, int w, int h) {
    if (w > 0 && h > 0) {
      bars.push_back({static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(w),
                      static_cast<unsigned short>(h)});
    }
  };
  add(0, 0, width, viewport.y);
  add(0, below, width, height - below);
  add(0, viewport.y, viewport.x, viewport.height);
  add(right, viewport.y, width - right, viewport.height);
  if (!bars.empty()) {
    XFillRectangles(connection_->display, connection_->window, connection_->gc, bars.data(),
                    static_cast<int>(bars.size()));
  }
}

void X11Frame::Flush() {
  XFlush(connection_->display);
}

}  // namespace pc::detail
