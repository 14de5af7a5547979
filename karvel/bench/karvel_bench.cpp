// KARVEL speed and memory: a whole 256x256 256-colour conversion, the
// de-duplication's worst case, LZW decoding, the wall time of a run of the
// program that replaces its outputs, and the peak memory of a run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "decoder.h"
#include "gif_writer.h"
#include "karvel.h"

namespace {

using karvel_test::Bytes;

// 256x256 pixels: noise over 256 colours (every tile distinct, the stream
// barely compresses) or smooth bands (long LZW strings).
Bytes noisePixels(int colours = 256) {
  std::mt19937 random(7);
  Bytes pixels(65536);
  for (auto& pixel : pixels) {
    pixel = static_cast<std::uint8_t>(random() % colours);
  }
  return pixels;
}

Bytes bandPixels() {
  Bytes pixels(65536);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      pixels[y * 256 + x] = static_cast<std::uint8_t>((x / 16 + y / 8) % 256);
    }
  }
  return pixels;
}

std::ostringstream transcript;

void startRun(Bytes& gif) {
  transcript.str("");
  karvel::consoleOut = &transcript;
  karvel::resetState();
  karvel::reserveBuffers();
  karvel::pictureFilePtr = fmemopen(gif.data(), gif.size(), "rb");
}

void endRun() {
  std::fclose(karvel::pictureFilePtr);
  karvel::pictureFilePtr = nullptr;
}

void BM_ConversionStages(benchmark::State& state) {
  Bytes gif = karvel_test::encodeGif(256, 256, 256, noisePixels());
  for (auto _ : state) {
    startRun(gif);
    karvel::readHeaderInformation();
    karvel::decoder(karvel::imageWidth);
    karvel::generateSNESData();
    karvel::optimiseMap();
    endRun();
    benchmark::DoNotOptimize(karvel::optimisedMapData.data());
  }
}
BENCHMARK(BM_ConversionStages)->Unit(benchmark::kMillisecond);

// A temporary folder holding PIC.GIF, the noise picture in `colours`
// colours; gone at the end.
class PictureFolder {
 public:
  explicit PictureFolder(int colours = 256)
      : path_(std::filesystem::temp_directory_path() /
              ("karvel-bench-" + std::to_string(getpid()))),
        colours_(colours) {
    std::filesystem::create_directories(path_);
    const Bytes gif = karvel_test::encodeGif(256, 256, colours, noisePixels(colours));
    std::ofstream(gif_, std::ios::binary)
        .write(reinterpret_cast<const char*>(gif.data()), std::streamsize(gif.size()));
  }
  PictureFolder(const PictureFolder&) = delete;
  PictureFolder& operator=(const PictureFolder&) = delete;
  ~PictureFolder() { std::filesystem::remove_all(path_); }

  // The answers of a run that writes all three files next to the picture
  // (with palette 1 for the map of a 16-colour picture).
  std::string answers() const {
    return gif_.string() + (colours_ == 16 ? " . 1 . .\n" : " . . .\n");
  }

 private:
  std::filesystem::path path_;
  int colours_;
  std::filesystem::path gif_ = path_ / "PIC.GIF";
};

// The whole run with its files: prompts answered, three files written.
void BM_WholeRun(benchmark::State& state) {
  const PictureFolder folder;
  std::string name = "karvel";
  char* argv[] = {name.data(), nullptr};
  const std::string answers = folder.answers();
  for (auto _ : state) {
    std::istringstream in(answers);
    transcript.str("");
    karvel::consoleIn = &in;
    karvel::consoleOut = &transcript;
    if (karvel::main(1, argv) != 0) {
      state.SkipWithError("the run failed");
    }
  }
}
BENCHMARK(BM_WholeRun)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// 1024 distinct tiles that no mirror matches: every pair is tested.
void BM_OptimiseMapDistinct(benchmark::State& state) {
  Bytes gif = karvel_test::encodeGif(256, 256, 256, noisePixels());
  startRun(gif);
  karvel::readHeaderInformation();
  karvel::decoder(karvel::imageWidth);
  endRun();
  karvel::generateSNESData();
  for (auto _ : state) {
    for (int i = 0; i < karvel::kMapCells; ++i) {
      karvel::mapData[i] = static_cast<std::int16_t>(i);
      karvel::optimisedFlipData[i] = {0, 0};
    }
    transcript.str("");
    karvel::optimiseMap();
    benchmark::DoNotOptimize(karvel::optimisedMapData.data());
  }
}
BENCHMARK(BM_OptimiseMapDistinct)->Unit(benchmark::kMicrosecond);

void decode(benchmark::State& state, const Bytes& pixels) {
  Bytes gif = karvel_test::encodeGif(256, 256, 256, pixels);
  for (auto _ : state) {
    startRun(gif);
    karvel::readHeaderInformation();
    karvel::decoder(karvel::imageWidth);
    endRun();
    benchmark::DoNotOptimize(karvel::displayImage.get());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 65536);
}

void BM_LzwDecodeNoise(benchmark::State& state) {
  decode(state, noisePixels());
}
void BM_LzwDecodeBands(benchmark::State& state) {
  decode(state, bandPixels());
}
BENCHMARK(BM_LzwDecodeNoise)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LzwDecodeBands)->Unit(benchmark::kMicrosecond);

// One run of the karvel program with `answers` on its standard input; false
// when it fails. `usage` gets what the run used.
bool runProgram(const std::string& answers, rusage& usage) {
  int input[2];
  if (pipe(input) != 0) {
    return false;
  }
  const pid_t child = fork();
  if (child == 0) {
    dup2(input[0], 0);
    close(input[0]);
    close(input[1]);
    std::freopen("/dev/null", "w", stdout);
    execl(KARVEL_BINARY, "karvel", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(input[0]);
  const bool fed =
      write(input[1], answers.data(), answers.size()) == static_cast<ssize_t>(answers.size());
  close(input[1]);
  int status = 0;
  usage = {};
  wait4(child, &status, 0, &usage);
  return fed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The karvel program converting a 256x256 256-colour picture, run as a child
// process; its peak resident memory in KiB.
void BM_PeakMemoryOfRun(benchmark::State& state) {
  const PictureFolder folder;
  const std::string answers = folder.answers();
  long peak = 0;
  for (auto _ : state) {
    rusage usage{};
    if (!runProgram(answers, usage)) {
      state.SkipWithError("the run failed");
      break;
    }
    peak = std::max(peak, usage.ru_maxrss);
  }
  state.counters["maxrss_KiB"] = static_cast<double>(peak);
}
BENCHMARK(BM_PeakMemoryOfRun)->Unit(benchmark::kMillisecond)->Iterations(5);

// The wall time of a whole run of the program on a 256x256 16-colour
// picture, its three outputs already there and replaced every time.
void BM_RunReplacingOutputs(benchmark::State& state) {
  const PictureFolder folder(16);
  const std::string answers = folder.answers();
  rusage usage{};
  if (!runProgram(answers, usage)) {
    state.SkipWithError("the first run failed");
  }
  for (auto _ : state) {
    if (!runProgram(answers, usage)) {
      state.SkipWithError("the run failed");
      break;
    }
  }
}
BENCHMARK(BM_RunReplacingOutputs)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
