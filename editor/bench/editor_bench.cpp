// The editor's speed: a map view redraw, an idle main-loop pass, undo and
// redo of a change of the whole map, the history a session of 500 strokes
// keeps, a whole scripted session of the built editor with mouse drags (time
// and peak memory), and the processor share of an idle window under Xvfb.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../tests/fake_pc.h"
#include "pc/keys.h"
#include "pc/machine.h"
#include "pc_test/file_fixtures.h"
#include "pc_test/whole_run.h"
#include "session/undo_history.h"
#include "shell/editor_state.h"
#include "shell/main_loop.h"
#include "shell/pc_adapter.h"
#include "shell/startup.h"
#include "tiles_and_map/map_view.h"

namespace {

using mozaiq::testing::FakePc;

struct StartedEditor {
  FakePc pc;
  mozaiq::EditorState state;
  StartedEditor() {
    pc.keys.push_back(pc::keys::kEnter);
    pc.x = 200;
    pc.y = 60;
    mozaiq::StartUp(state, pc, "");
    for (std::size_t i = 0; i < state.MapCells.size(); ++i) {
      state.MapCells[i] = static_cast<std::uint8_t>(i * 7);
    }
    pc.reads_left = 1 << 30;
  }
};

void BM_RedrawMapView(benchmark::State& bench) {
  auto editor = std::make_unique<StartedEditor>();
  for (auto _ : bench) {
    mozaiq::RedrawMapView(editor->state, editor->pc);
    benchmark::DoNotOptimize(editor->pc.screen.Memory().data());
  }
}
BENCHMARK(BM_RedrawMapView);

void BM_IdleMainLoopPass(benchmark::State& bench) {
  auto editor = std::make_unique<StartedEditor>();
  for (auto _ : bench) {
    benchmark::DoNotOptimize(mozaiq::MainLoopPass(editor->state, editor->pc));
  }
}
BENCHMARK(BM_IdleMainLoopPass);

// The same pass on the scripted PC of a headless run, in a long "wait".
void BM_IdleMainLoopPassScripted(benchmark::State& bench) {
  const pc::test::TempFolder folder("mozaiq-bench");
  const std::filesystem::path script = folder / "idle.txt";
  std::ofstream(script) << "key Enter\nwait 1000000000\n";
  setenv("MOZAIQ_INPUT", script.c_str(), 1);
  pc::Machine machine(pc::MachineOptions{"MOZAIQ", "MOZAIQ", "", 0});
  const auto pc = mozaiq::MakeMachineAdapter(machine);
  auto state = std::make_unique<mozaiq::EditorState>();
  // The start-up text would go between the benchmark lines.
  std::fflush(stdout);
  const int saved_stdout = dup(STDOUT_FILENO);
  std::freopen("/dev/null", "w", stdout);
  mozaiq::StartUp(*state, *pc, "");
  std::fflush(stdout);
  dup2(saved_stdout, STDOUT_FILENO);
  close(saved_stdout);
  unsetenv("MOZAIQ_INPUT");
  for (auto _ : bench) {
    benchmark::DoNotOptimize(mozaiq::MainLoopPass(*state, *pc));
  }
}
BENCHMARK(BM_IdleMainLoopPassScripted);

// A fill of the whole 64738-cell map (2 rows of 32369) undone and redone,
// the map view redrawn each time: two operations an iteration.
void BM_UndoRedoWholeMap(benchmark::State& bench) {
  auto editor = std::make_unique<StartedEditor>();
  mozaiq::EditorState& state = editor->state;
  state.MapMemorySize = 64738;
  state.MapCells.resize(64739);
  state.MapWidth = 32369;
  state.MapHeight = 2;
  mozaiq::StartHistory(state);
  state.SelectedTile = 200;
  editor->pc.x = 200;
  editor->pc.y = 60;
  editor->pc.keys.push_back("F");
  mozaiq::MainLoopPass(state, editor->pc);
  if (state.Session.history.steps.size() != 1 || state.MapCells[64737] != 200) {
    bench.SkipWithError("the fill was not one step of the whole map");
    return;
  }
  for (auto _ : bench) {
    mozaiq::UndoLastStep(state, editor->pc);
    mozaiq::RedoNextStep(state, editor->pc);
  }
  bench.SetItemsProcessed(2 * static_cast<std::int64_t>(bench.iterations()));
}
BENCHMARK(BM_UndoRedoWholeMap)->Unit(benchmark::kMicrosecond);

// 500 strokes in turn over the canvas (eight cells of a tile, then "=")
// and along a row of the map view with the left button: what the history
// keeps of them.
void BM_HistoryOf500Strokes(benchmark::State& bench) {
  std::size_t bytes = 0;
  std::size_t steps = 0;
  for (auto _ : bench) {
    auto editor = std::make_unique<StartedEditor>();
    mozaiq::EditorState& state = editor->state;
    FakePc& pc = editor->pc;
    mozaiq::StartHistory(state);
    for (int stroke = 0; stroke < 500; ++stroke) {
      const bool canvas = stroke % 2 == 0;
      const int y = canvas ? 6 + 7 * (stroke / 2 % 8) : 7 + 8 * (stroke / 2 % 18);
      pc.left = true;
      for (int step = 0; step < (canvas ? 8 : 20); ++step) {
        pc.x = canvas ? 8 + 7 * step : 151 + 8 * step;
        pc.y = y;
        mozaiq::MainLoopPass(state, pc);
      }
      pc.left = false;
      pc.x = 250;
      pc.y = 190;
      mozaiq::MainLoopPass(state, pc);
      if (canvas) {
        pc.keys.push_back("=");
        mozaiq::MainLoopPass(state, pc);
      }
    }
    bytes = state.Session.history.bytes;
    steps = state.Session.history.steps.size();
  }
  bench.counters["history_KiB"] = static_cast<double>(bytes) / 1024;
  bench.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_HistoryOf500Strokes)->Unit(benchmark::kMillisecond)->Iterations(1);

constexpr int kSessionPasses = 100000;

// One script line a pass: drags that move the pointer a pixel a pass, in
// turn painting over the canvas, placing tiles in the map view with the
// left button and picking them with the right; "=" between drags.
std::filesystem::path WriteSessionScript(const pc::test::TempFolder& folder) {
  const std::filesystem::path file = folder / "session.txt";
  std::ofstream out(file);
  out << "key Enter\n";
  int passes = 1;
  const auto line = [&](const std::string& text) {
    out << text << '\n';
    ++passes;
  };
  for (int drag = 0; passes < kSessionPasses - 200; ++drag) {
    const int kind = drag % 3;
    const std::string button = kind == 2 ? "right" : "left";
    const int y = kind == 0 ? 5 + drag % 54 : 5 + drag % 140;
    const int x0 = kind == 0 ? 7 : 149;
    const int x1 = kind == 0 ? 61 : 307;
    line("mouse " + std::to_string(x0) + ' ' + std::to_string(y));
    line("down " + button);
    for (int x = x0 + 1; x <= x1; ++x) {
      line("mouse " + std::to_string(x) + ' ' + std::to_string(y));
    }
    line("up " + button);
    line("key =");
  }
  while (passes < kSessionPasses - 1) {
    line("mouse 250 190");
  }
  out << "key Esc\n";
  return file;
}

// Runs the built editor on the script; its peak resident memory in KiB.
long RunEditor(const std::filesystem::path& script) {
  const pid_t child = fork();
  if (child == 0) {
    setenv("MOZAIQ_INPUT", script.c_str(), 1);
    // The session ends with unsaved work, kept beside the script.
    setenv("XDG_STATE_HOME", script.parent_path().c_str(), 1);
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
      _exit(127);
    }
    execl(MOZAIQ_BINARY, MOZAIQ_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return -1;
  }
  return usage.ru_maxrss;
}

void BM_ScriptedSession100kPasses(benchmark::State& bench) {
  const pc::test::TempFolder folder("mozaiq-bench");
  const std::filesystem::path script = WriteSessionScript(folder);
  long peak = 0;
  for (auto _ : bench) {
    peak = RunEditor(script);
    if (peak < 0) {
      bench.SkipWithError("the editor did not end with status 0");
      break;
    }
  }
  bench.counters["peak_KiB"] = static_cast<double>(peak);
}
BENCHMARK(BM_ScriptedSession100kPasses)->Unit(benchmark::kMillisecond)->Iterations(5);

// Starts a program with its output to /dev/null; its process id.
pid_t Spawn(const std::vector<std::string>& command, const std::string& display = "") {
  const pid_t child = fork();
  if (child == 0) {
    if (!display.empty()) {
      setenv("DISPLAY", display.c_str(), 1);
    }
    unsetenv("MOZAIQ_INPUT");
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    pc::test::ExecCommand(command);
  }
  return child;
}

// User and system time of a process and all its threads, in clock ticks.
long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  std::getline(stat, text);
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long utime = 0;
  long stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) {
      utime = std::stol(field);
    } else if (i == 15) {
      stime = std::stol(field);
    }
  }
  return utime + stime;
}

void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

// The editor's window left idle on an Xvfb display for ten seconds: the
// share of one core it used.
void BM_IdleWindowCpu(benchmark::State& bench) {
  constexpr int kDisplay = 97;
  const std::string display = ":" + std::to_string(kDisplay);
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) {
    bench.SkipWithError("Xvfb is not installed");
    return;
  }
  const pid_t server = Spawn({"Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
  sleep(1);
  const pid_t editor = Spawn({MOZAIQ_BINARY}, display);
  sleep(3);
  if (waitpid(editor, nullptr, WNOHANG) != 0) {
    Stop(server);
    bench.SkipWithError("the editor window did not stay open on the Xvfb display");
    return;
  }
  double percent = 0;
  for (auto _ : bench) {
    const long before = CpuTicks(editor);
    sleep(10);
    const long after = CpuTicks(editor);
    percent = 100.0 * static_cast<double>(after - before) /
              (10.0 * static_cast<double>(sysconf(_SC_CLK_TCK)));
  }
  Stop(editor);
  Stop(server);
  bench.counters["core_percent"] = percent;
}
BENCHMARK(BM_IdleWindowCpu)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
