#include "pcx_reader.h"

#include <algorithm>
#include <string>

#include "io_failure.h"
#include "pc/dos_file.h"

namespace quadtone {

namespace {

int Word(std::span<const std::uint8_t> file, std::size_t offset) {
  return file[offset] | (file[offset + 1] << 8);
}

}  // namespace

std::string_view ReadStatusMessage(ReadStatus status) {
  switch (status) {
    case ReadStatus::ReadOk:
      return "";
    case ReadStatus::NotFound:
      return " does not exist.";
    case ReadStatus::TooBig:
      return " is bigger than 320x200.";
    case ReadStatus::NotEightBit:
      return " must be 8-bit/pixel.";
    case ReadStatus::BadSize:
      return " has an invalid picture size.";
    case ReadStatus::TooShort:
      return " is too short for a PCX picture.";
  }
  return "";
}

ReadStatus CheckPcxFile(std::span<const std::uint8_t> file, PcxLayout* layout) {
  if (file.size() < kPcxHeaderSize) {
    return ReadStatus::TooShort;
  }
  const int x_min = Word(file, 4), y_min = Word(file, 6);
  const int x_max = Word(file, 8), y_max = Word(file, 10);
  if (x_max < x_min || y_max < y_min) {
    return ReadStatus::BadSize;
  }
  const int width = x_max - x_min + 1, height = y_max - y_min + 1;
  if (width > kCanvasWidth || height > kCanvasHeight) {
    return ReadStatus::TooBig;
  }
  if (file[3] != 8 || file[65] != 1) {
    return ReadStatus::NotEightBit;
  }
  if (file.size() < kPcxHeaderSize + kPcxPaletteBlockSize) {
    return ReadStatus::TooShort;
  }
  if (layout != nullptr) {
    *layout = {width, height, width + (width & 1)};
  }
  return ReadStatus::ReadOk;
}

void DecodePcxData(std::span<const std::uint8_t> file, int line_length, Canvas canvas) {
  const std::size_t end = file.size() - kPcxPaletteBlockSize;
  std::size_t p = kPcxHeaderSize;
  int x = 0, y = 0;
  auto put = [&](std::uint8_t value) {
    canvas[y * kCanvasWidth + x] = value;
    if (++x == line_length) {
      x = 0;
      ++y;
    }
  };
  while (p < end && y < kCanvasHeight) {
    const std::uint8_t b = file[p++];
    if (b >= 0xC0) {
      // The value byte may be the palette marker; it is still inside the file.
      const std::uint8_t value = file[p++];
      for (int count = b & 0x3F; count > 0 && y < kCanvasHeight; --count) {
        put(value);
      }
    } else {
      put(b);
    }
  }
}

void ReadPcxPalette(std::span<const std::uint8_t> file, pc::Palette6& palette) {
  const std::size_t start = file.size() - 768;
  for (int i = 0; i < 256; ++i) {
    palette[i] = {static_cast<std::uint8_t>(file[start + 3 * i] >> 2),
                  static_cast<std::uint8_t>(file[start + 3 * i + 1] >> 2),
                  static_cast<std::uint8_t>(file[start + 3 * i + 2] >> 2)};
  }
}

ReadStatus ReadPcx(RunRecord& record, PcAdapter& pc) {
  if (!pc::dos::Exists(record.SourceFile)) {
    return ReadStatus::NotFound;
  }
  std::string error;
  const auto file = pc::dos::ReadAll(record.SourceFile, &error);
  if (!file) {
    throw IoFailure(record.SourceFile, "cannot read: " + error);
  }
  PcxLayout layout;
  const ReadStatus status = CheckPcxFile(*file, &layout);
  if (status != ReadStatus::ReadOk) {
    return status;
  }
  pc.SetGraphicsMode();
  pc.LoadDisplayPalette({});
  ReadPcxPalette(*file, record.Palette);
  const Canvas canvas = pc.Canvas();
  DecodePcxData(*file, layout.line_length, canvas);
  record.PictureBuffer.assign(canvas.begin(), canvas.end());
  return ReadStatus::ReadOk;
}

}  // namespace quadtone
