// The yardstick of the window benchmarks: a bare SDL2 window of the
// programs' size that fills itself once and then sleeps in SDL_WaitEvent
// until it is closed or a signal ends it. Given "outline", it also redraws a
// 160x144 outline at three times in a new colour 70 times a second, as
// QUADTONE's region screen does, sending just those pixels.
#include <SDL.h>

#include <cstring>

namespace {

constexpr int kScale = 3;
constexpr Uint32 kFrameMs = 1000 / 70;

void DrawOutline(SDL_Window* window, SDL_Surface* surface, Uint8 colour) {
  const Uint32 pixel = SDL_MapRGB(surface->format, colour, static_cast<Uint8>(255 - colour / 2),
                                  static_cast<Uint8>(colour * 37));
  SDL_Rect sides[] = {{0, 0, 160 * kScale, kScale},
                      {0, kScale, kScale, 142 * kScale},
                      {159 * kScale, kScale, kScale, 142 * kScale},
                      {0, 143 * kScale, 160 * kScale, kScale}};
  for (const SDL_Rect& side : sides) {
    SDL_FillRect(surface, &side, pixel);
  }
  SDL_UpdateWindowSurfaceRects(window, sides, 4);
}

}  // namespace

int main(int argc, char** argv) {
  const bool outline = argc > 1 && std::strcmp(argv[1], "outline") == 0;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    SDL_Log("bare_window: %s", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, 320 * kScale, 200 * kScale, 0);
  if (window == nullptr) {
    SDL_Log("bare_window: %s", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface != nullptr) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 60, 112));
    SDL_UpdateWindowSurface(window);
  }
  SDL_Event event;
  Uint8 colour = 0;
  Uint32 next = SDL_GetTicks() + kFrameMs;
  for (;;) {
    const Uint32 now = SDL_GetTicks();
    const int got =
        !outline ? SDL_WaitEvent(&event)
                 : SDL_WaitEventTimeout(&event, next > now ? static_cast<int>(next - now) : 0);
    if (got != 0 && event.type == SDL_QUIT) {
      break;
    }
    if (got != 0 && event.type == SDL_WINDOWEVENT &&
        event.window.event == SDL_WINDOWEVENT_EXPOSED && surface != nullptr) {
      SDL_UpdateWindowSurface(window);
    }
    if (outline && surface != nullptr && !SDL_TICKS_PASSED(SDL_GetTicks(), next)) {
      continue;
    }
    if (outline && surface != nullptr) {
      DrawOutline(window, surface, ++colour);
      next += kFrameMs;
    }
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
