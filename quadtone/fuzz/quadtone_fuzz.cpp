// Any bytes as a PCX file through the reader, then the region, grey
// conversion, dither, tuning, quantisation, tile building and the writers'
// text, steered by header bytes the reader ignores. The data fed to the
// decoder in small pieces, as the file reader feeds it, must decode as the
// whole.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "fake_pc.h"
#include "fuzz_check.h"
#include "game_boy_tiles.h"
#include "output_writers.h"
#include "pcx_reader.h"
#include "screen_steps.h"
#include "shades.h"

namespace {

// A region within the screen limits, from four steering bytes.
quadtone::Selection SteeredSelection(std::span<const std::uint8_t> file) {
  const int width = (file[16] % 32 + 1) * 8, height = (file[17] % 25 + 1) * 8;
  const int left = std::min(file[12] | (file[13] << 8), quadtone::kCanvasWidth - width) % 320;
  const int top = std::min(static_cast<int>(file[14]), quadtone::kCanvasHeight - height);
  return {static_cast<std::uint16_t>(left), static_cast<std::uint16_t>(top),
          static_cast<std::uint16_t>(left + width - 1),
          static_cast<std::uint16_t>(top + height - 1)};
}

// The data, the palette marker and the palette fed in pieces of 1 to 16
// bytes, steered by an ignored header byte, until the decoder wants no more.
void DecodeInPieces(std::span<const std::uint8_t> file, int line_length, quadtone::Canvas canvas) {
  using quadtone::kPcxHeaderSize;
  const std::size_t piece = file[66] % 16 + 1;
  quadtone::PcxDecoder decoder(line_length, canvas,
                               file.size() - kPcxHeaderSize - quadtone::kPcxPaletteBlockSize);
  for (std::size_t at = kPcxHeaderSize; at < file.size(); at += piece) {
    if (!decoder.Feed(file.subspan(at, std::min(piece, file.size() - at)))) {
      return;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quadtone;
  const std::span<const std::uint8_t> file(data, size);
  PcxLayout layout;
  if (CheckPcxFile(file, &layout) != ReadStatus::ReadOk) {
    return 0;
  }
  // A fresh PC and run record for each input: nothing carries over.
  const auto pc = std::make_unique<quadtone::testing::FakePc>();
  const auto record = std::make_unique<RunRecord>();
  pc->SetGraphicsMode();
  const Canvas canvas = pc->Canvas();
  DecodePcxData(file, layout.line_length, canvas);
  const auto pieces = std::make_unique<std::array<std::uint8_t, kCanvasSize>>();
  DecodeInPieces(file, layout.line_length, *pieces);
  pc::test::FuzzRequire(std::ranges::equal(canvas, *pieces),
                        "the data fed in pieces decodes as the whole");
  ReadPcxPalette(file, record->Palette);

  record->Selection = SteeredSelection(file);
  MoveRegionToCorner(record->Selection, canvas, canvas);
  SetGridSize(*record);
  ConvertToGrey(*record, *pc);
  ApplyDitherKey(file[18] % 3 == 0 ? "D" : file[18] % 3 == 1 ? "X" : "", canvas);
  for (std::size_t i = 20; i < 64; ++i) {
    ApplyTuningKey(std::string(1, static_cast<char>('0' + file[i] % 8)), record->ShadeRanges);
  }
  QuantiseGrid(record->ShadeRanges, record->MapColumns, record->MapRows, canvas);
  if (record->MapColumns * record->MapRows > kMaxGridTiles) {
    return 0;
  }
  record->ConversionMode = file[19] & 1 ? ConversionMode::Optimise : ConversionMode::Normal;
  record->OutputFormat = static_cast<OutputFormat>(file[19] >> 1 & 3);
  record->MapFileName = "MAP";
  BuildTiles(*record, canvas);
  TileFileContents(*record);
  MapFileContents(*record);
  return 0;
}
