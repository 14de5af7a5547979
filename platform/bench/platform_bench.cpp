// Costs of the PC stand-in: presenting a frame, a headless input point, and
// the processor time an idle window takes. The window benchmarks start their
// own Xvfb when no display is set.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc_test/xvfb.h"
#include "screen/scaler.h"
#include "script/script_backend.h"
#include "window/window.h"

namespace {

// The display the window benchmarks open on: DISPLAY, or an Xvfb server of
// the process's own when it is unset.
bool HaveDisplay() {
  static const bool ready = [] {
    if (std::getenv("DISPLAY") != nullptr) {
      return true;
    }
    static const pc::test::XvfbServer server("1280x1024x24");
    if (server.Name().empty()) {
      return false;
    }
    setenv("DISPLAY", server.Name().c_str(), 1);
    return true;
  }();
  return ready;
}

double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The scaler at three times: arg 0 the whole screen, arg 1 one 8x8 cell.
void BM_ScaleFrame(benchmark::State& state) {
  constexpr int kScale = 3;
  pc::Screen screen;
  pc::detail::FramePalette palette{};
  std::vector<std::uint32_t> frame(pc::Screen::kWidth * pc::Screen::kHeight * kScale * kScale);
  const pc::detail::Frame32 target{reinterpret_cast<std::uint8_t*>(frame.data()),
                                   pc::Screen::kWidth * kScale * 4};
  const pc::detail::PixelRect rect = state.range(0) == 0 ? pc::detail::PixelRect{0, 0, 320, 200}
                                                         : pc::detail::PixelRect{160, 96, 8, 8};
  for (auto _ : state) {
    pc::detail::ScaleInto(screen, palette, rect, kScale, target, 0, 0);
    benchmark::DoNotOptimize(frame.data());
  }
}
BENCHMARK(BM_ScaleFrame)->Arg(0)->Arg(1);

// Conversion, scaling and the copy to the window: arg 0 a whole frame (after
// an expose or a palette change), arg 1 a frame with one drawn pixel.
void BM_PresentFrame(benchmark::State& state) {
  if (!HaveDisplay()) {
    state.SkipWithError("no display and no Xvfb");
    return;
  }
  std::string error;
  std::unique_ptr<pc::detail::Window> window = pc::detail::OpenWindow("platform bench", &error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  const bool whole = state.range(0) == 0;
  state.SetLabel(whole ? "whole frame, 960x600" : "one drawn cell, 960x600");
  pc::Screen screen;
  int step = 0;
  for (auto _ : state) {
    screen.SetPixel(step % 320, step % 200, static_cast<std::uint8_t>(step));
    ++step;
    window->Present(screen, screen.Changes().drawn, whole);
    screen.ForgetChanges();
  }
}
BENCHMARK(BM_PresentFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A key-ready test that applies a `wait` line (arg 0), and a key read that
// applies a `key` line (arg 1) or takes the next character of a `type` line
// (arg 2).
void BM_HeadlessInputPoint(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const std::size_t count = mode == 0 ? 1 : 1'000'000;
  std::string script = mode == 2 ? "type " : "";
  for (std::size_t i = 0; i < count; ++i) {
    script += mode == 0 ? "wait 1000000000\n" : mode == 1 ? "key a\n" : "a";
  }
  const auto play = [&script] {
    return std::make_unique<pc::detail::ScriptPlayer>(
        pc::detail::TextSource(script), [] {}, [](const pc::detail::ScriptEvent&) {});
  };
  auto player = play();
  std::size_t used = 0;
  for (auto _ : state) {
    if (mode == 0) {
      benchmark::DoNotOptimize(player->KeyPressed());
      continue;
    }
    if (used++ == count) {
      state.PauseTiming();
      player = play();
      used = 1;
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(player->ReadKeyNoWait());
  }
  state.SetLabel(mode == 0 ? "wait line" : mode == 1 ? "key lines" : "type line");
}
BENCHMARK(BM_HeadlessInputPoint)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kNanosecond);

// Five seconds of an idle program in a window: arg 0 polls keys and mouse as
// an editor's main loop does; arg 1 tests for a key and waits for retrace with
// the screen changing every frame, as a flashing selection does.
void BM_IdleWindowCpu(benchmark::State& state) {
  if (!HaveDisplay()) {
    state.SkipWithError("no display and no Xvfb");
    return;
  }
  const bool retrace_loop = state.range(0) != 0;
  unsetenv("PLATFORMBENCH_INPUT");
  pc::Machine machine(pc::MachineOptions{.program = "PLATFORMBENCH",
                                         .window_title = "platform bench",
                                         .close_message = "",
                                         .close_status = 0});
  machine.SetGraphicsMode();
  long passes = 0;
  double cpu_percent = 0;
  for (auto _ : state) {
    const double cpu_start = ProcessorSeconds();
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::seconds(5);
    std::uint8_t colour = 0;
    while (std::chrono::steady_clock::now() < end) {
      if (retrace_loop) {
        machine.KeyPressed();
        machine.WaitForRetrace();
        machine.Display().Line(0, 0, 159, 0, ++colour);
      } else {
        machine.ReadKeyNoWait();
        pc::MouseRegisters mouse{.ax = 3};
        machine.MouseCall(mouse);
      }
      ++passes;
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpu_percent = 100 * (ProcessorSeconds() - cpu_start) / wall;
    state.SetIterationTime(wall);
  }
  state.counters["cpu_percent"] = cpu_percent;
  state.counters["passes_per_s"] = static_cast<double>(passes) / 5;
  state.SetLabel(retrace_loop ? "key test + retrace, screen changing" : "key and mouse polls");
}
BENCHMARK(BM_IdleWindowCpu)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
