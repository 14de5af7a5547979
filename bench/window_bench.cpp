// The programs' windows under Xvfb beside a bare SDL2 window of the same size:
// how soon the first drawing shows, the share of a core the idle program and
// the X server take, how often the idle program wakes, and how soon a key
// shows on the screen. The figures come from the X server's framebuffer and
// the kernel's per-task accounting.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "pc_test/file_fixtures.h"
#include "pc_test/whole_run.h"
#include "pc_test/xvfb.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The windows open centred at three times 320x200 on this screen.
constexpr int kRootWidth = 1280;
constexpr int kRootHeight = 1024;
constexpr int kScale = 3;
constexpr int kWindowX = (kRootWidth - 320 * kScale) / 2;
constexpr int kWindowY = (kRootHeight - 200 * kScale) / 2;

struct RootPoint {
  int x = 0, y = 0;
};

// The middle of screen pixel (x, y) of a program's window, on the root.
RootPoint OnRoot(int x, int y) {
  return {kWindowX + x * kScale + 1, kWindowY + y * kScale + 1};
}

// A client of the server that reads framebuffer pixels and types keys.
class Probe {
 public:
  explicit Probe(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;
  ~Probe() {
    if (display_ != nullptr) {
      XCloseDisplay(display_);
    }
  }

  bool Ready() const { return display_ != nullptr; }

  unsigned long Pixel(RootPoint at) const {
    XImage* image =
        XGetImage(display_, DefaultRootWindow(display_), at.x, at.y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) {
      return 0;
    }
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
  }

  // Xvfb draws the pointer in software: parked where nothing is drawn, it
  // costs the server nothing.
  void ParkPointer(RootPoint at) const {
    XTestFakeMotionEvent(display_, -1, at.x, at.y, 0);
    XSync(display_, False);
  }

  // Gives the keyboard to the window under `at`.
  void Focus(RootPoint at) const {
    Window child = None;
    int x = 0, y = 0;
    const Window root = DefaultRootWindow(display_);
    XTranslateCoordinates(display_, root, root, at.x, at.y, &x, &y, &child);
    if (child != None) {
      XSetInputFocus(display_, child, RevertToParent, CurrentTime);
    }
    XSync(display_, False);
  }

  void Key(KeySym symbol) const {
    const KeyCode code = XKeysymToKeycode(display_, symbol);
    XTestFakeKeyEvent(display_, code, True, 0);
    XTestFakeKeyEvent(display_, code, False, 0);
    XFlush(display_);
  }

 private:
  Display* display_;
};

// Waits up to `limit` for `test` of the pixel at `at`; the time it took.
std::optional<double> MillisecondsUntil(const Probe& probe, RootPoint at,
                                        const std::function<bool(unsigned long)>& test,
                                        Clock::time_point since, Clock::duration limit) {
  while (Clock::now() - since < limit) {
    if (test(probe.Pixel(at))) {
      return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
    }
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return std::nullopt;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// A program run on the display; on a terminal of its own when asked.
class Run {
 public:
  Run(const std::vector<std::string>& command, const std::string& display, const fs::path& folder,
      bool on_terminal = false) {
    started_ = Clock::now();
    pid_ = on_terminal ? forkpty(&terminal_, nullptr, nullptr, nullptr) : fork();
    if (pid_ != 0) {
      return;
    }
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("MOZAIQ_INPUT");
    unsetenv("QUADTONE_INPUT");
    if (chdir(folder.c_str()) != 0) {
      _exit(127);
    }
    const int null = open("/dev/null", O_RDWR);
    if (!on_terminal) {
      dup2(null, STDIN_FILENO);
      dup2(null, STDOUT_FILENO);
    }
    dup2(null, STDERR_FILENO);
    pc::test::ExecCommand(command);
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;
  ~Run() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (terminal_ >= 0) {
      close(terminal_);
    }
  }

  pid_t Pid() const { return pid_; }
  Clock::time_point Started() const { return started_; }
  bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

 private:
  pid_t pid_ = -1;
  int terminal_ = -1;
  Clock::time_point started_;
};

// Time on a processor (ns) and times scheduled in, summed over all threads.
struct TaskCounts {
  std::uint64_t cpu_ns = 0;
  std::uint64_t runs = 0;
};

TaskCounts CountsOf(pid_t pid) {
  TaskCounts counts;
  std::error_code error;
  for (const fs::directory_entry& task :
       fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream stat(task.path() / "schedstat");
    std::uint64_t cpu = 0, waiting = 0, runs = 0;
    if (stat >> cpu >> waiting >> runs) {
      counts.cpu_ns += cpu;
      counts.runs += runs;
    }
  }
  return counts;
}

struct Subject {
  const char* label;
  std::vector<std::string> command;
  RootPoint drawn_at;  // a pixel the program's screen makes non-black
  bool on_terminal = false;
  // A pixel of the first frame, where that comes before `drawn_at`.
  std::optional<RootPoint> first_frame_at = std::nullopt;
};

// The picture QUADTONE shows: black but for its last rows, below the region,
// in colour 1; the other 255 colours all bright and distinct, so the outline
// changes every frame.
constexpr int kPictureRowsBlack = 192;

std::vector<std::uint8_t> PicturePcx() {
  std::vector<std::uint8_t> pcx(128, 0);
  pcx[0] = 10;
  pcx[1] = 5;
  pcx[2] = 1;
  pcx[3] = 8;
  pcx[8] = 319 & 0xFF;
  pcx[9] = 319 >> 8;
  pcx[10] = 199;
  pcx[65] = 1;
  pcx[66] = 320 & 0xFF;
  pcx[67] = 320 >> 8;
  pcx[68] = 1;
  for (int y = 0; y < 200; ++y) {
    const std::uint8_t colour = y < kPictureRowsBlack ? 0 : 1;
    for (int run = 0; run < 5; ++run) {
      pcx.insert(pcx.end(), {0xFF, colour});
    }
    pcx.insert(pcx.end(), {0xC5, colour});
  }
  pcx.push_back(12);
  pcx.insert(pcx.end(), {0, 0, 0});
  for (int i = 1; i < 256; ++i) {
    pcx.insert(pcx.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i / 2),
                           static_cast<std::uint8_t>(i * 37 % 256)});
  }
  return pcx;
}

// A folder, removed at the end, holding the picture as pic.pcx.
class PictureFolder {
 public:
  PictureFolder() { pc::test::WriteBytes(folder_.Path() / "pic.pcx", PicturePcx()); }
  const fs::path& Path() const { return folder_.Path(); }

 private:
  pc::test::TempFolder folder_{"window-bench"};
};

const fs::path& Folder() {
  static const PictureFolder folder;
  return folder.Path();
}

// The windows open centred on it, its root black.
const pc::test::XvfbServer& Server() {
  static const pc::test::XvfbServer server(std::to_string(kRootWidth) + "x" +
                                           std::to_string(kRootHeight) + "x24");
  return server;
}

const RootPoint kMiddle = OnRoot(160, 100);
const RootPoint kOffWindow{kRootWidth - 8, kRootHeight - 8};

const Subject kBare{"bare SDL2 window", {BARE_WINDOW}, kMiddle};
const Subject kBareOutline{"bare SDL2 window, flashing outline", {BARE_WINDOW, "outline"}, kMiddle};
const Subject kMozaiq{"MOZAIQ main screen", {MOZAIQ_BINARY}, kMiddle};
const Subject kMozaiqTitle{"MOZAIQ title screen, terminal", {MOZAIQ_BINARY}, kMiddle, true};
// The outline's right edge; the picture shows a frame before the outline.
const Subject kQuadtone{"QUADTONE region screen",
                        {QUADTONE_BINARY, "n", "b", "pic.pcx", "tiles.bin", "map.bin"},
                        OnRoot(159, 70),
                        false,
                        OnRoot(300, kPictureRowsBlack + 4)};
const auto kDrawn = [](unsigned long pixel) { return pixel != 0; };

bool Usable(benchmark::State& state, const Probe& probe) {
  if (Server().Name().empty()) {
    state.SkipWithError("Xvfb did not start");
    return false;
  }
  if (!probe.Ready()) {
    state.SkipWithError("cannot connect to Xvfb");
    return false;
  }
  return true;
}

struct Drawing {
  double first_frame_ms = 0;  // the first drawing
  double screen_ms = 0;       // `drawn_at`
};

// Milliseconds from the start of `subject` to its first drawing and to its
// screen's pixel.
std::optional<Drawing> FirstDrawing(const Subject& subject, const Probe& probe) {
  const Run run(subject.command, Server().Name(), Folder());
  constexpr std::chrono::seconds kLimit(5);
  std::optional<double> first;
  if (subject.first_frame_at) {
    first = MillisecondsUntil(probe, *subject.first_frame_at, kDrawn, run.Started(), kLimit);
  }
  const std::optional<double> screen =
      MillisecondsUntil(probe, subject.drawn_at, kDrawn, run.Started(), kLimit);
  if (!screen || (subject.first_frame_at && !first)) {
    return std::nullopt;
  }
  return Drawing{first.value_or(*screen), *screen};
}

// Arg 0 MOZAIQ, 1 QUADTONE, each run in turn with the bare window.
void BM_FirstDrawing(benchmark::State& state) {
  const Probe probe(Server().Name());
  if (!Usable(state, probe)) {
    return;
  }
  const Subject& subject = state.range(0) == 0 ? kMozaiq : kQuadtone;
  constexpr int kRuns = 15;
  std::vector<double> bare, program, screen;
  for (auto _ : state) {
    for (int i = 0; i < kRuns; ++i) {
      const std::optional<Drawing> yardstick = FirstDrawing(kBare, probe);
      const std::optional<Drawing> drawn = FirstDrawing(subject, probe);
      if (!yardstick || !drawn) {
        state.SkipWithError("a window drew nothing within 5 s");
        return;
      }
      bare.push_back(yardstick->first_frame_ms);
      program.push_back(drawn->first_frame_ms);
      screen.push_back(drawn->screen_ms);
    }
    state.SetIterationTime(Median(program) / 1000);
  }
  state.counters["median_ms"] = Median(program);
  state.counters["bare_median_ms"] = Median(bare);
  state.counters["times_bare"] = Median(program) / Median(bare);
  if (subject.first_frame_at) {
    // QUADTONE draws its first outline after the first retrace.
    state.counters["outline_median_ms"] = Median(screen);
  }
  state.SetLabel(subject.label);
}
BENCHMARK(BM_FirstDrawing)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Ten idle seconds after the first drawing: arg 0 the bare window, 1 MOZAIQ's
// main screen, 2 its title screen on a terminal, 3 QUADTONE's region screen,
// 4 the bare window flashing QUADTONE's outline.
void BM_IdleShare(benchmark::State& state) {
  const Probe probe(Server().Name());
  if (!Usable(state, probe)) {
    return;
  }
  const Subject* subjects[] = {&kBare, &kMozaiq, &kMozaiqTitle, &kQuadtone, &kBareOutline};
  const Subject& subject = *subjects[state.range(0)];
  probe.ParkPointer(kOffWindow);
  const Run run(subject.command, Server().Name(), Folder(), subject.on_terminal);
  if (subject.on_terminal) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
  } else if (!MillisecondsUntil(probe, subject.drawn_at, kDrawn, run.Started(),
                                std::chrono::seconds(5))) {
    state.SkipWithError("the window drew nothing within 5 s");
    return;
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  constexpr double kSeconds = 10;
  for (auto _ : state) {
    const TaskCounts program_before = CountsOf(run.Pid());
    const TaskCounts server_before = CountsOf(Server().Pid());
    const Clock::time_point start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
    const TaskCounts program_after = CountsOf(run.Pid());
    const TaskCounts server_after = CountsOf(Server().Pid());
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(wall);
    state.counters["core_percent"] =
        static_cast<double>(program_after.cpu_ns - program_before.cpu_ns) / (wall * 1e7);
    state.counters["server_percent"] =
        static_cast<double>(server_after.cpu_ns - server_before.cpu_ns) / (wall * 1e7);
    state.counters["wakeups_per_s"] =
        static_cast<double>(program_after.runs - program_before.runs) / wall;
  }
  if (!run.Running()) {
    state.SkipWithError("the program ended while idle");
  }
  state.SetLabel(subject.label);
}
BENCHMARK(BM_IdleShare)->DenseRange(0, 4)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

struct KeyStep {
  KeySym key;
  RootPoint probe;
  std::function<bool(unsigned long)> shown;
};

// MOZAIQ: 4 and 6 scroll the map view's first column out of the map and
// back. QUADTONE: End widens the region by 8 pixels twelve times, Home narrows
// it again; the probe sits on the outline's new or old right edge.
std::vector<KeyStep> KeySteps(bool mozaiq) {
  std::vector<KeyStep> steps;
  if (mozaiq) {
    const RootPoint cell = OnRoot(152, 80);
    for (int i = 0; i < 15; ++i) {
      steps.push_back({XK_4, cell, {}});
      steps.push_back({XK_6, cell, {}});
    }
    return steps;
  }
  const auto black = [](unsigned long pixel) { return pixel == 0; };
  for (int i = 1; i <= 12; ++i) {
    steps.push_back({XK_End, OnRoot(159 + 8 * i, 70), kDrawn});
  }
  for (int i = 12; i >= 1; --i) {
    steps.push_back({XK_Home, OnRoot(159 + 8 * i, 70), black});
  }
  return steps;
}

// Arg 0 MOZAIQ's main screen, 1 QUADTONE's animated region screen: the time
// from a key to its change on the screen.
void BM_KeyToScreen(benchmark::State& state) {
  const Probe probe(Server().Name());
  if (!Usable(state, probe)) {
    return;
  }
  const bool mozaiq = state.range(0) == 0;
  const Subject& subject = mozaiq ? kMozaiq : kQuadtone;
  const Run run(subject.command, Server().Name(), Folder());
  if (!MillisecondsUntil(probe, subject.drawn_at, kDrawn, run.Started(), std::chrono::seconds(5))) {
    state.SkipWithError("the window drew nothing within 5 s");
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  probe.Focus(subject.drawn_at);
  probe.ParkPointer(kOffWindow);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::vector<double> delays;
  for (auto _ : state) {
    for (const KeyStep& step : KeySteps(mozaiq)) {
      const unsigned long before = probe.Pixel(step.probe);
      const auto shown = step.shown
                             ? step.shown
                             : std::function<bool(unsigned long)>(
                                   [before](unsigned long pixel) { return pixel != before; });
      const Clock::time_point sent = Clock::now();
      probe.Key(step.key);
      const std::optional<double> delay =
          MillisecondsUntil(probe, step.probe, shown, sent, std::chrono::seconds(1));
      if (!delay) {
        state.SkipWithError("a key did not show within a second");
        return;
      }
      delays.push_back(*delay);
      std::this_thread::sleep_for(std::chrono::milliseconds(120));
    }
    state.SetIterationTime(Median(delays) / 1000);
  }
  state.counters["median_ms"] = Median(delays);
  state.counters["max_ms"] = *std::max_element(delays.begin(), delays.end());
  state.SetLabel(subject.label);
}
BENCHMARK(BM_KeyToScreen)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
