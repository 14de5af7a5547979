// Saving and loading the editor's four file formats: the whole tile set and
// a 64738-cell map, each through a real file in a temporary folder.
// Each line shows wall time ("Time", the wait for the disk included: a save
// syncs its file before renaming it) and processor time ("CPU"); saves run
// their iterations by wall time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "files_and_menus/asm_source.h"
#include "files_and_menus/map_file.h"
#include "files_and_menus/tile_file.h"
#include "pc/dos_file.h"
#include "pc_test/file_fixtures.h"
#include "shell/editor_state.h"

namespace {

std::unique_ptr<mozaiq::EditorState> BusyState() {
  auto state = std::make_unique<mozaiq::EditorState>();
  unsigned seed = 1;
  for (auto& tile : state->TileSet) {
    for (auto& row : tile) {
      for (auto& shade : row) {
        seed = seed * 1103515245 + 12345;
        shade = static_cast<mozaiq::Shade>((seed >> 16) & 3);
      }
    }
  }
  state->MapMemorySize = 64738;
  state->MapCells.resize(64739);
  for (std::size_t i = 0; i < state->MapCells.size(); ++i) {
    state->MapCells[i] = static_cast<std::uint8_t>(i * 7);
  }
  state->MapWidth = 64738;  // the largest map memory, as one row
  state->MapHeight = 1;
  return state;
}

bool SaveTileSet(const mozaiq::EditorState& state, pc::dos::SafeWriter& file) {
  return mozaiq::SaveTiles(state, file, mozaiq::kTileCount);
}

void LoadTileSet(mozaiq::EditorState& state, pc::dos::InputFile& file) {
  mozaiq::LoadTiles(state, file, 0);
}

template <typename Save>
void BM_Save(benchmark::State& bench, Save save) {
  auto state = BusyState();
  const pc::test::TempFolder folder("mozaiq-bench");
  const std::string file = folder / "OUT.DAT";
  for (auto _ : bench) {
    pc::dos::SafeWriter writer(file);
    if (!save(*state, writer)) {
      bench.SkipWithError("the save failed");
      break;
    }
  }
}
BENCHMARK_CAPTURE(BM_Save, Tiles, SaveTileSet)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Save, TilesAsm, mozaiq::SaveTilesAsm)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Save, Map64738, mozaiq::SaveMap)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Save, MapAsm64738, mozaiq::SaveMapAsm)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The ".DB " text of the 64738-cell map alone, without a file.
void BM_DbLines64738(benchmark::State& bench) {
  auto state = BusyState();
  const std::vector<std::uint8_t> cells = mozaiq::MapFileBytes(*state);
  for (auto _ : bench) {
    benchmark::DoNotOptimize(mozaiq::DbLines(cells));
  }
}
BENCHMARK(BM_DbLines64738)->Unit(benchmark::kMicrosecond);

// Loads of a file the matching save wrote once.
template <typename Save, typename Load>
void BM_Load(benchmark::State& bench, Save save, Load load) {
  auto state = BusyState();
  const pc::test::TempFolder folder("mozaiq-bench");
  const std::string file = folder / "IN.DAT";
  {
    pc::dos::SafeWriter writer(file);
    save(*state, writer);
  }
  for (auto _ : bench) {
    pc::dos::InputFile input(file);
    load(*state, input);
    benchmark::ClobberMemory();
  }
}
BENCHMARK_CAPTURE(BM_Load, Tiles, SaveTileSet, LoadTileSet)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Load, Map64738, mozaiq::SaveMap, mozaiq::LoadMap)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
