// KARVEL speed and memory: a whole 256x256 256-colour conversion, the
// de-duplication's worst case, LZW decoding, the peak memory of a run, the
// instructions of whole runs (a PNG against its GIF87a too), the peak
// memory of runs on PNG pictures, and the wall time of a run that replaces
// its outputs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "decoder.h"
#include "gif_writer.h"
#include "karvel.h"
#include "pc_test/file_fixtures.h"
#include "pc_test/png_file.h"
#include "pc_test/whole_run.h"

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

// 256x256, 16 colours: one 128x128 quadrant of smooth elliptic bands
// mirrored four ways, so that most tiles match another one mirrored.
Bytes mirroredPixels() {
  Bytes pixels(65536);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const int qx = x < 128 ? x : 255 - x, qy = y < 128 ? y : 255 - y;
      pixels[y * 256 + x] = static_cast<std::uint8_t>((qx * qx + 2 * qy * qy) / 1200 % 16);
    }
  }
  return pixels;
}

// The palette PNG of 256x256 `pixels` with the colour table encodeGif
// writes for `colours` colours.
Bytes palettePng(int colours, const Bytes& pixels) {
  const Bytes gif = karvel_test::encodeGif(256, 256, colours, pixels);
  pc::test::PngContent content{256, 256, PNG_COLOR_TYPE_PALETTE, colours == 16 ? 4 : 8, false, {},
                               {},  {}};
  constexpr std::size_t kTable = 13;
  for (int i = 0; i < colours; ++i) {
    content.palette.push_back(
        {gif[kTable + 3 * i], gif[kTable + 3 * i + 1], gif[kTable + 3 * i + 2]});
  }
  content.samples.assign(pixels.begin(), pixels.end());
  return pc::test::MakePng(content);
}

enum class Format { kGif87a, kPng };

// A temporary folder holding PIC.GIF, or PIC.PNG, 256x256 pixels in
// `colours` colours (the noise picture unless others are given); gone at
// the end.
class PictureFolder {
 public:
  explicit PictureFolder(int colours = 256, const Bytes& pixels = noisePixels(),
                         Format format = Format::kGif87a)
      : colours_(colours) {
    if (format == Format::kPng) {
      gif_.replace_extension(".PNG");
      pc::test::WriteBytes(gif_, palettePng(colours, pixels));
    } else {
      pc::test::WriteBytes(gif_, karvel_test::encodeGif(256, 256, colours, pixels));
    }
  }

  // The answers of a run that writes all three files next to the picture,
  // with palette 1 for 16 colours.
  std::string answers() const {
    return gif_.string() + (colours_ == 16 ? " . 1 . .\n" : " . . .\n");
  }
  // The karvel program run in the folder on those answers.
  pc::test::WholeRun run() const {
    return {KARVEL_BINARY, {}, folder_.Path().string(), answers(), {}};
  }

 private:
  pc::test::TempFolder folder_{"karvel-bench"};
  int colours_;
  std::filesystem::path gif_ = folder_.Path() / "PIC.GIF";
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

// The karvel program converting a 256x256 256-colour picture, run as a child
// process; its peak resident memory in KiB.
void BM_PeakMemoryOfRun(benchmark::State& state) {
  const PictureFolder folder;
  long peak = 0;
  for (auto _ : state) {
    const long run = pc::test::PeakMemoryOfRun(folder.run());
    if (run == 0) {
      state.SkipWithError("the run failed");
      break;
    }
    peak = std::max(peak, run);
  }
  state.counters["maxrss_KiB"] = static_cast<double>(peak);
}
BENCHMARK(BM_PeakMemoryOfRun)->Unit(benchmark::kMillisecond)->Iterations(5);

// The whole process of a run as callgrind counts it, with its peak memory:
// 16 colours with mirrored tiles, then 256 colours in smooth bands and in
// noise. Counts hardly vary between runs, so one run tells.
void BM_InstructionsOfRun(benchmark::State& state) {
  static const char* const kPictures[] = {"16 colours, mirrored", "256 colours, bands",
                                          "256 colours, noise"};
  const PictureFolder folder(state.range(0) == 0 ? 16 : 256, state.range(0) == 0 ? mirroredPixels()
                                                             : state.range(0) == 1 ? bandPixels()
                                                                                   : noisePixels());
  std::uint64_t instructions = 0;
  for (auto _ : state) {
    instructions = pc::test::InstructionsOfRun(folder.run());
  }
  if (instructions == 0) {
    state.SkipWithError("no count: valgrind missing or the run failed");
    return;
  }
  state.counters["instructions"] = static_cast<double>(instructions);
  state.counters["maxrss_KiB"] = static_cast<double>(pc::test::PeakMemoryOfRun(folder.run()));
  state.SetLabel(kPictures[state.range(0)]);
}
BENCHMARK(BM_InstructionsOfRun)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);

// The instructions of a run whose picture's name is typed in another case
// than on disk ("pic" for PIC.GIF), in a folder that holds nothing else and
// in one among 10,000 other files of made-up names; the second run's count
// as a share of the first's is the "ratio" counter.
void BM_InstructionsAmongOtherFiles(benchmark::State& state) {
  const auto instructions_in = [](int other_files) -> std::uint64_t {
    const pc::test::TempFolder folder("karvel-bench");
    pc::test::WriteBytes(folder.Path() / "PIC.GIF",
                         karvel_test::encodeGif(256, 256, 16, mirroredPixels()));
    std::mt19937 random(3);
    for (int i = 0; i < other_files; ++i) {
      std::string name;
      for (int letter = 0; letter < 8; ++letter) {
        name += static_cast<char>('a' + random() % 26);
      }
      std::ofstream(folder.Path() / (name + ".gif"));
    }
    return pc::test::InstructionsOfRun(
        {KARVEL_BINARY, {}, folder.Path().string(), "pic . 1 . .\n", {}});
  };
  std::uint64_t alone = 0;
  std::uint64_t among = 0;
  for (auto _ : state) {
    alone = instructions_in(0);
    among = instructions_in(10000);
  }
  if (alone == 0 || among == 0) {
    state.SkipWithError("no count: valgrind missing or a run failed");
    return;
  }
  state.counters["alone"] = static_cast<double>(alone);
  state.counters["among_10000"] = static_cast<double>(among);
  state.counters["ratio"] = static_cast<double>(among) / static_cast<double>(alone);
}
BENCHMARK(BM_InstructionsAmongOtherFiles)->Unit(benchmark::kMillisecond)->Iterations(1);

// The whole process of a run on the 16-colour mirrored picture as a palette
// PNG and as a GIF87a, as callgrind counts them, and the ratio of the two.
void BM_InstructionsOfPngRun(benchmark::State& state) {
  const PictureFolder gif(16, mirroredPixels());
  const PictureFolder png(16, mirroredPixels(), Format::kPng);
  std::uint64_t gifCount = 0, pngCount = 0;
  for (auto _ : state) {
    gifCount = pc::test::InstructionsOfRun(gif.run());
    pngCount = pc::test::InstructionsOfRun(png.run());
  }
  if (gifCount == 0 || pngCount == 0) {
    state.SkipWithError("no count: valgrind missing or a run failed");
    return;
  }
  state.counters["gif_instructions"] = static_cast<double>(gifCount);
  state.counters["png_instructions"] = static_cast<double>(pngCount);
  state.counters["png_over_gif"] = static_cast<double>(pngCount) / static_cast<double>(gifCount);
  state.counters["png_maxrss_KiB"] = static_cast<double>(pc::test::PeakMemoryOfRun(png.run()));
}
BENCHMARK(BM_InstructionsOfPngRun)->Unit(benchmark::kMillisecond)->Iterations(1);

// A true-colour PNG, pixel i in colour i modulo `colours`.
Bytes trueColourPng(int width, int height, int bitDepth, bool interlaced, int colours) {
  pc::test::PngContent content{width, height, PNG_COLOR_TYPE_RGB_ALPHA, bitDepth, interlaced, {},
                               {},    {}};
  const int scale = bitDepth == 16 ? 257 : 1;
  content.samples.reserve(std::size_t(width) * height * 4);
  for (int i = 0; i < width * height; ++i) {
    const int colour = i % colours;
    content.samples.insert(
        content.samples.end(),
        {std::uint16_t(colour % 256 * scale), std::uint16_t(colour / 256 % 256 * scale),
         std::uint16_t(9 * scale), std::uint16_t(255 * scale)});
  }
  return pc::test::MakePng(content);
}

// The peak memory of runs on PNG pictures, the refused ones among them:
// more colours than read, a CRC error, cut short, a decompression bomb of
// 60000x60000, and the largest picture read, 4096x4096 interlaced with
// 16-bit samples (whose every pass but the last is read through).
void BM_PeakMemoryOfPngRuns(benchmark::State& state) {
  static const char* const kPictures[] = {"palette 256x256",  "too many colours",
                                          "CRC error",        "cut short",
                                          "bomb 60000x60000", "4096x4096 RGBA16 interlaced"};
  pc::test::TempFolder folder("karvel-bench");
  Bytes png;
  int status = 1;
  switch (state.range(0)) {
    case 0:
      png = palettePng(16, mirroredPixels());
      status = 0;
      break;
    case 1:
      png = trueColourPng(256, 256, 8, false, 65536);
      break;
    case 2:
    case 3: {
      png = palettePng(16, mirroredPixels());
      const std::size_t data = pc::test::FirstImageData(png);
      if (state.range(0) == 2) {
        png[data + (std::size_t{png[data - 6]} << 8 | png[data - 5]) + 3] ^= 1;
      } else {
        png.resize(data + png.size() / 4);
      }
      break;
    }
    case 4:
      png = pc::test::DecompressionBomb(60000, 60000);
      break;
    default:
      png = trueColourPng(4096, 4096, 16, true, 200);
      status = 0;
      break;
  }
  pc::test::WriteBytes(folder / "PIC.PNG", png);
  pc::test::WholeRun run{KARVEL_BINARY, {}, folder.Path().string(), "PIC . 1 . .\n", {}, status};
  pc::test::CountPeakMemoryOfRuns(state, run);
  state.SetLabel(kPictures[state.range(0)]);
}
BENCHMARK(BM_PeakMemoryOfPngRuns)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(3);

// The wall time of a whole run of the program on a 256x256 16-colour
// picture, its three outputs already there and replaced every time.
void BM_RunReplacingOutputs(benchmark::State& state) {
  const PictureFolder folder(16, noisePixels(16));
  if (pc::test::PeakMemoryOfRun(folder.run()) == 0) {
    state.SkipWithError("the first run failed");
  }
  for (auto _ : state) {
    if (pc::test::PeakMemoryOfRun(folder.run()) == 0) {
      state.SkipWithError("the run failed");
      break;
    }
  }
}
BENCHMARK(BM_RunReplacingOutputs)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
