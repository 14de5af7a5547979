// The editor's speed: a map view redraw and an idle main-loop pass.
#include <benchmark/benchmark.h>

#include "../tests/fake_pc.h"
#include "editor_state.h"
#include "main_loop.h"
#include "map_view.h"
#include "startup.h"

namespace {

using mozaiq::testing::FakePc;

struct StartedEditor {
  FakePc pc;
  mozaiq::EditorState state;
  StartedEditor() {
    pc.keys.push_back("\r");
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

}  // namespace

BENCHMARK_MAIN();
