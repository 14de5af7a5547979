// Saving and loading the editor's four file formats: the whole tile set and
// a 64738-cell map, each through a real file in a temporary folder.
// Each line shows wall time ("Time", the wait for the disk included: a save
// syncs its file before renaming it) and processor time ("CPU"); saves run
// their iterations by wall time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "asm_source.h"
#include "editor_state.h"
#include "map_file.h"
#include "pc/dos_file.h"
#include "tile_file.h"

namespace {

class Folder {
 public:
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mozaiq-bench-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string File(const char* name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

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

template <typename Save>
void SaveBenchmark(benchmark::State& bench, mozaiq::EditorState& state, Save save) {
  Folder folder;
  const std::string file = folder.File("OUT.DAT");
  for (auto _ : bench) {
    pc::dos::SafeWriter writer(file);
    if (!save(state, writer)) {
      bench.SkipWithError("the save failed");
      break;
    }
  }
}

void BM_SaveTiles(benchmark::State& bench) {
  auto state = BusyState();
  SaveBenchmark(bench, *state, [](const mozaiq::EditorState& s, pc::dos::SafeWriter& w) {
    return mozaiq::SaveTiles(s, w, mozaiq::kTileCount);
  });
}
BENCHMARK(BM_SaveTiles)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SaveTilesAsm(benchmark::State& bench) {
  auto state = BusyState();
  SaveBenchmark(bench, *state, mozaiq::SaveTilesAsm);
}
BENCHMARK(BM_SaveTilesAsm)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SaveMap64738(benchmark::State& bench) {
  auto state = BusyState();
  SaveBenchmark(bench, *state, mozaiq::SaveMap);
}
BENCHMARK(BM_SaveMap64738)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SaveMapAsm64738(benchmark::State& bench) {
  auto state = BusyState();
  SaveBenchmark(bench, *state, mozaiq::SaveMapAsm);
}
BENCHMARK(BM_SaveMapAsm64738)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The ".DB " text of the 64738-cell map alone, without a file.
void BM_DbLines64738(benchmark::State& bench) {
  auto state = BusyState();
  const std::vector<std::uint8_t> cells = mozaiq::MapFileBytes(*state);
  for (auto _ : bench) {
    benchmark::DoNotOptimize(mozaiq::DbLines(cells));
  }
}
BENCHMARK(BM_DbLines64738)->Unit(benchmark::kMicrosecond);

void BM_LoadTiles(benchmark::State& bench) {
  auto state = BusyState();
  Folder folder;
  const std::string file = folder.File("TILES.BIN");
  {
    pc::dos::SafeWriter writer(file);
    mozaiq::SaveTiles(*state, writer, mozaiq::kTileCount);
  }
  for (auto _ : bench) {
    pc::dos::InputFile input(file);
    benchmark::DoNotOptimize(mozaiq::LoadTiles(*state, input, 0));
  }
}
BENCHMARK(BM_LoadTiles)->Unit(benchmark::kMicrosecond);

void BM_LoadMap64738(benchmark::State& bench) {
  auto state = BusyState();
  Folder folder;
  const std::string file = folder.File("MAP.BIN");
  {
    pc::dos::SafeWriter writer(file);
    mozaiq::SaveMap(*state, writer);
  }
  for (auto _ : bench) {
    pc::dos::InputFile input(file);
    mozaiq::LoadMap(*state, input);
    benchmark::DoNotOptimize(state->MapCells.data());
  }
}
BENCHMARK(BM_LoadMap64738)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
