// QUADTONE speed and memory: a whole scripted conversion of a 320x200
// picture in each format, tile building with 384 distinct tiles, the peak
// memory of a run of the program (also on a 1 GiB picture and on PNG
// pictures), the instructions of whole runs (a PNG against its PCX too), and
// the wall time of a run that replaces its outputs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "fake_pc.h"
#include "game_boy_tiles.h"
#include "pc/keys.h"
#include "pc_test/png_file.h"
#include "pc_test/whole_run.h"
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
    FakePc pc({pc::keys::kEnter, "a", "n", pc::keys::kEnter});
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

// Runs of the program in `dir` on the default script: Enter, any key, no
// dither, Enter.
pc::test::WholeRun ScriptedRun(const TempDir& dir, std::vector<std::string> arguments) {
  const std::string script = "key Enter\nkey a\nkey n\nkey Enter\n";
  quadtone::testing::WriteBytes(dir / "run.txt", {script.begin(), script.end()});
  return {QUADTONE_BINARY, std::move(arguments), dir.Path(), "", {{"QUADTONE_INPUT", "run.txt"}}};
}

// Also measures a run that only prints the usage text (exit status 1): the
// part of the peak that the loaded libraries take before any work is done.
void BM_PeakMemoryOfScriptedRun(benchmark::State& state) {
  TempDir dir;
  quadtone::testing::WriteBytes(dir / "pic.pcx", PicturePcx());
  const auto run = ScriptedRun(dir, {"o", "r", "pic.pcx", "tiles.s", "map.s"});
  auto idle = ScriptedRun(dir, {});
  idle.status = 1;
  long peak = 0, usage_only = 0;
  for (auto _ : state) {
    const long run_peak = pc::test::PeakMemoryOfRun(run);
    const long idle_peak = pc::test::PeakMemoryOfRun(idle);
    if (run_peak == 0 || idle_peak == 0) {
      state.SkipWithError("the run failed");
      break;
    }
    peak = std::max(peak, run_peak);
    usage_only = std::max(usage_only, idle_peak);
  }
  state.counters["maxrss_KiB"] = static_cast<double>(peak);
  state.counters["usage_only_maxrss_KiB"] = static_cast<double>(usage_only);
}
BENCHMARK(BM_PeakMemoryOfScriptedRun)->Unit(benchmark::kMillisecond)->Iterations(5);

// 320x200 in runs: bands of 16 equal pixels, one run byte and a value each.
std::vector<std::uint8_t> RunLengthPcx() {
  std::vector<std::uint8_t> data;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; x += 16) {
      data.push_back(0xC0 | 16);
      data.push_back(static_cast<std::uint8_t>((x / 16 * 7 + y / 4) % 256));
    }
  }
  return quadtone::testing::MakePcx(quadtone::testing::SizedHeader(320, 200), data);
}

// The whole process of the default scripted run in mode o, format b, as
// callgrind counts it, with its peak memory: the literal stripes picture, then
// the run-length one. Counts hardly vary between runs, so one run tells.
void BM_InstructionsOfScriptedRun(benchmark::State& state) {
  TempDir dir;
  quadtone::testing::WriteBytes(dir / "pic.pcx",
                                state.range(0) == 0 ? PicturePcx() : RunLengthPcx());
  const auto run = ScriptedRun(dir, {"o", "b", "pic.pcx", "tiles.bin", "map.bin"});
  std::uint64_t instructions = 0;
  for (auto _ : state) {
    instructions = pc::test::InstructionsOfRun(run);
  }
  if (instructions == 0) {
    state.SkipWithError("no count: valgrind missing or the run failed");
    return;
  }
  state.counters["instructions"] = static_cast<double>(instructions);
  state.counters["maxrss_KiB"] = static_cast<double>(pc::test::PeakMemoryOfRun(run));
  state.SetLabel(state.range(0) == 0 ? "literal stripes" : "runs");
}
BENCHMARK(BM_InstructionsOfScriptedRun)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// 160x144 stripes in `colours` colours as a PCX and as the palette PNG of
// the same pixels and palette (MakePcx's), of 8 bits a pixel, or 4 for 16
// colours.
std::vector<std::uint8_t> StripePixels(int colours = 0xC0) {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < 144; ++y) {
    for (int x = 0; x < 160; ++x) {
      pixels.push_back(static_cast<std::uint8_t>((x / 4 + y / 2 + x * y % 7) % colours));
    }
  }
  return pixels;
}

std::vector<std::uint8_t> StripesPng(int colours = 0xC0) {
  pc::test::PngContent content{160, 144, PNG_COLOR_TYPE_PALETTE, colours <= 16 ? 4 : 8, false, {},
                               {},  {}};
  for (int i = 0; i < (colours <= 16 ? 16 : 256); ++i) {
    content.palette.push_back(
        {static_cast<png_byte>(i), static_cast<png_byte>(255 - i), static_cast<png_byte>(i / 2)});
  }
  const std::vector<std::uint8_t> pixels = StripePixels(colours);
  content.samples.assign(pixels.begin(), pixels.end());
  return pc::test::MakePng(content);
}

// The whole process of the default scripted run on the 160x144 stripes as
// PCX and as PNG, as callgrind counts them, and the ratio of the two: 192
// colours, then 16.
void BM_InstructionsOfPngRun(benchmark::State& state) {
  const int colours = state.range(0) == 0 ? 0xC0 : 16;
  TempDir dir;
  quadtone::testing::WriteBytes(
      dir / "pic.pcx",
      quadtone::testing::MakePcx(quadtone::testing::SizedHeader(160, 144), StripePixels(colours)));
  quadtone::testing::WriteBytes(dir / "pic.png", StripesPng(colours));
  const auto pcx = ScriptedRun(dir, {"o", "b", "pic.pcx", "tiles.bin", "map.bin"});
  const auto png = ScriptedRun(dir, {"o", "b", "pic.png", "tiles.bin", "map.bin"});
  std::uint64_t pcx_count = 0, png_count = 0;
  for (auto _ : state) {
    pcx_count = pc::test::InstructionsOfRun(pcx);
    png_count = pc::test::InstructionsOfRun(png);
  }
  if (pcx_count == 0 || png_count == 0) {
    state.SkipWithError("no count: valgrind missing or a run failed");
    return;
  }
  state.counters["pcx_instructions"] = static_cast<double>(pcx_count);
  state.counters["png_instructions"] = static_cast<double>(png_count);
  state.counters["png_over_pcx"] = static_cast<double>(png_count) / static_cast<double>(pcx_count);
  state.counters["png_maxrss_KiB"] = static_cast<double>(pc::test::PeakMemoryOfRun(png));
  state.SetLabel(state.range(0) == 0 ? "192 colours, 8-bit PNG" : "16 colours, 4-bit PNG");
}
BENCHMARK(BM_InstructionsOfPngRun)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1);

// The peak memory of runs on PNG pictures, the refused ones among them:
// more colours than read, a CRC error, cut short, a decompression bomb of
// 60000x60000.
void BM_PeakMemoryOfPngRuns(benchmark::State& state) {
  static const char* const kPictures[] = {"palette 160x144", "too many colours", "CRC error",
                                          "cut short", "bomb 60000x60000"};
  TempDir dir;
  std::vector<std::uint8_t> png = StripesPng();
  const std::size_t data = pc::test::FirstImageData(png);
  switch (state.range(0)) {
    case 1: {
      pc::test::PngContent content{320, 200, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, {}};
      for (int i = 0; i < 320 * 200; ++i) {
        content.samples.insert(content.samples.end(), {static_cast<std::uint16_t>(i % 256),
                                                       static_cast<std::uint16_t>(i / 256), 9});
      }
      png = pc::test::MakePng(content);
      break;
    }
    case 2:
      png[data + (std::size_t{png[data - 6]} << 8 | png[data - 5]) + 3] ^= 1;
      break;
    case 3:
      png.resize(data + png.size() / 4);
      break;
    case 4:
      png = pc::test::DecompressionBomb(60000, 60000);
      break;
    default:
      break;
  }
  quadtone::testing::WriteBytes(dir / "pic.png", png);
  auto run = ScriptedRun(dir, {"o", "b", "pic.png", "tiles.bin", "map.bin"});
  run.status = state.range(0) == 0 ? 0 : 1;
  pc::test::CountPeakMemoryOfRuns(state, run);
  state.SetLabel(kPictures[state.range(0)]);
}
BENCHMARK(BM_PeakMemoryOfPngRuns)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(3);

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
  const auto run = ScriptedRun(dir, {"o", "b", "huge.pcx", "tiles.bin", "map.bin"});
  long peak = 0;
  for (auto _ : state) {
    const long used = pc::test::PeakMemoryOfRun(run);
    if (used == 0) {
      state.SkipWithError("the run failed");
      break;
    }
    peak = std::max(peak, used);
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
  const auto run = ScriptedRun(dir, {"o", "r", "pic.pcx", "tiles.s", "map.s"});
  if (pc::test::PeakMemoryOfRun(run) == 0) {
    state.SkipWithError("the first run failed");
  }
  for (auto _ : state) {
    if (pc::test::PeakMemoryOfRun(run) == 0) {
      state.SkipWithError("the run failed");
      break;
    }
  }
}
BENCHMARK(BM_RunReplacingOutputs)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
