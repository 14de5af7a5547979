// QUADTONE speed and memory: a whole scripted conversion of a 320x200
// picture in each format, tile building with 384 distinct tiles, the wall
// time of a run of the program that replaces its outputs, and the peak
// memory of a run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fake_pc.h"
#include "game_boy_tiles.h"
#include "run_sequence.h"
#include "test_files.h"

namespace {

using quadtone::testing::FakePc;
using quadtone::testing::TempDir;

// 320x200 literal bytes: stripes that give many equal tiles and some distinct.
std::vector<std::uint8_t> PicturePcx() {
  std::vector<std::uint8_t> data;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      data.push_back(static_cast<std::uint8_t>((x / 4 + y / 2 + x * y % 7) % 0xC0));
    }
  }
  return quadtone::testing::MakePcx(quadtone::testing::SizedHeader(320, 200), data);
}

void BM_WholeConversion(benchmark::State& state) {
  static const char* const kFormats[] = {"b", "r", "t", "d"};
  const std::string format = kFormats[state.range(0)];
  TempDir dir;
  quadtone::testing::WriteBytes(dir / "pic.pcx", PicturePcx());
  const std::vector<std::string> parameters{"o", format, dir / "pic.pcx", dir / "tiles.out",
                                            dir / "map.out"};
  for (auto _ : state) {
    FakePc pc({"\r", "a", "n", "\r"});
    benchmark::DoNotOptimize(quadtone::RunQuadtone(parameters, pc));
  }
  state.SetLabel(format);
}
BENCHMARK(BM_WholeConversion)
    ->DenseRange(0, 3)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

void BM_BuildTilesOptimise384Distinct(benchmark::State& state) {
  auto record = std::make_unique<quadtone::RunRecord>();
  record->ConversionMode = quadtone::ConversionMode::Optimise;
  record->MapColumns = 32;
  record->MapRows = 12;
  std::array<std::uint8_t, quadtone::kCanvasSize> canvas{};
  // Tile n shows n + 1 in its top rows' shades, so no two tiles are equal
  // and none is all zero.
  for (int n = 0; n < 384; ++n) {
    const int x0 = n % 32 * 8, y0 = n / 32 * 8;
    for (int i = 0; i < 16; ++i) {
      canvas[(y0 + i / 8) * 320 + x0 + i % 8] = static_cast<std::uint8_t>((n + 1) >> (i / 2) & 3);
    }
  }
  for (auto _ : state) {
    quadtone::BuildTiles(*record, canvas);
    benchmark::DoNotOptimize(record->TileCount);
  }
  if (record->TileCount != 385) {
    state.SkipWithError("tiles were not all distinct");
  }
}
BENCHMARK(BM_BuildTilesOptimise384Distinct)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// One run of the program in `dir`: its peak resident memory, 0 when it fails.
long PeakMemoryOfRun(const TempDir& dir, const std::vector<const char*>& arguments) {
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(dir.path().c_str()) != 0) {
      _exit(127);
    }
    setenv("QUADTONE_INPUT", "run.txt", 1);
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
      _exit(127);
    }
    std::vector<char*> argv{const_cast<char*>("quadtone")};
    for (const char* argument : arguments) {
      argv.push_back(const_cast<char*>(argument));
    }
    argv.push_back(nullptr);
    execv(QUADTONE_BINARY, argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : 0;
}

// Also measures a run that only prints the usage text: the part of the peak
// that the loaded libraries take before any work is done.
void BM_PeakMemoryOfScriptedRun(benchmark::State& state) {
  TempDir dir;
  quadtone::testing::WriteBytes(dir / "pic.pcx", PicturePcx());
  const std::string script = "key Enter\nkey a\nkey n\nkey Enter\n";
  quadtone::testing::WriteBytes(dir / "run.txt", {script.begin(), script.end()});
  long peak = 0, usage_only = 0;
  for (auto _ : state) {
    const long run = PeakMemoryOfRun(dir, {"o", "r", "pic.pcx", "tiles.s", "map.s"});
    const long idle = PeakMemoryOfRun(dir, {});
    if (run == 0 || idle == 0) {
      state.SkipWithError("the run failed");
      break;
    }
    peak = std::max(peak, run);
    usage_only = std::max(usage_only, idle);
  }
  state.counters["maxrss_KiB"] = static_cast<double>(peak);
  state.counters["usage_only_maxrss_KiB"] = static_cast<double>(usage_only);
}
BENCHMARK(BM_PeakMemoryOfScriptedRun)->Unit(benchmark::kMillisecond)->Iterations(5);

// A run on a picture of 1 GiB (the header, a few pixels, zeros up to the
// palette at its end): the reader holds no copy of the file.
void BM_PeakMemoryOfHugePictureRun(benchmark::State& state) {
  TempDir dir;
  auto picture = PicturePcx();
  const std::vector<std::uint8_t> palette(picture.end() - 769, picture.end());
  picture.resize(1024);
  quadtone::testing::WriteBytes(dir / "huge.pcx", picture);
  std::filesystem::resize_file(dir / "huge.pcx", (std::uintmax_t{1} << 30) - palette.size());
  {
    std::ofstream out(dir / "huge.pcx", std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(palette.data()),
              static_cast<std::streamsize>(palette.size()));
  }
  const std::string script = "key Enter\nkey a\nkey n\nkey Enter\n";
  quadtone::testing::WriteBytes(dir / "run.txt", {script.begin(), script.end()});
  long peak = 0;
  for (auto _ : state) {
    const long run = PeakMemoryOfRun(dir, {"o", "b", "huge.pcx", "tiles.bin", "map.bin"});
    if (run == 0) {
      state.SkipWithError("the run failed");
      break;
    }
    peak = std::max(peak, run);
  }
  state.counters["maxrss_KiB"] = static_cast<double>(peak);
}
BENCHMARK(BM_PeakMemoryOfHugePictureRun)->Unit(benchmark::kMillisecond)->Iterations(3);

// The wall time of a whole scripted run of the program on the 160x144
// region it starts with, its two outputs already there and replaced every
// time.
void BM_RunReplacingOutputs(benchmark::State& state) {
  TempDir dir;
  quadtone::testing::WriteBytes(dir / "pic.pcx", PicturePcx());
  const std::string script = "key Enter\nkey a\nkey n\nkey Enter\n";
  quadtone::testing::WriteBytes(dir / "run.txt", {script.begin(), script.end()});
  const std::vector<const char*> arguments{"o", "r", "pic.pcx", "tiles.s", "map.s"};
  if (PeakMemoryOfRun(dir, arguments) == 0) {
    state.SkipWithError("the first run failed");
  }
  for (auto _ : state) {
    if (PeakMemoryOfRun(dir, arguments) == 0) {
      state.SkipWithError("the run failed");
      break;
    }
  }
}
BENCHMARK(BM_RunReplacingOutputs)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
