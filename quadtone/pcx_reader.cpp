#include "pcx_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "io_failure.h"
#include "pc/dos_file.h"

namespace quadtone {

namespace {

int Word(std::span<const std::uint8_t> file, std::size_t offset) {
  return file[offset] | (file[offset + 1] << 8);
}

// `count` bytes of `value`; runs of up to 16 in two overlapping stores of
// the same width.
[[gnu::always_inline]] inline void FillRun(std::uint8_t* target, std::uint8_t value, int count) {
  const std::uint64_t pattern = 0x0101010101010101ull * value;
  auto both_ends = [&]<std::size_t Width>() {
    std::memcpy(target, &pattern, Width);
    std::memcpy(target + count - Width, &pattern, Width);
  };
  if (count > 16) {
    std::memset(target, value, count);
  } else if (count >= 8) {
    both_ends.template operator()<8>();
  } else if (count >= 4) {
    both_ends.template operator()<4>();
  } else if (count >= 2) {
    both_ends.template operator()<2>();
  } else if (count == 1) {
    *target = value;
  }
}

// How many of the `room` bytes from `data` on are literal pixels (below
// 0xC0) before the first run byte, eight at a time.
std::size_t LiteralsAt(const std::uint8_t* data, std::size_t room) {
  static_assert(std::endian::native == std::endian::little, "byte i of a word is data[i]");
  std::size_t count = 0;
  for (; count + 8 <= room; count += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + count, sizeof word);
    // Bit 7 of each byte whose top two bits are set.
    const std::uint64_t runs = word & (word << 1) & 0x8080808080808080ull;
    if (runs != 0) {
      return count + std::countr_zero(runs) / 8;
    }
  }
  while (count < room && data[count] < 0xC0) {
    ++count;
  }
  return count;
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
  const std::uint8_t* const data = file.data();
  const std::size_t end = file.size() - kPcxPaletteBlockSize;
  std::size_t p = kPcxHeaderSize;
  // A run may go on past the end of its row: `pending` pixels of `value`
  // still to come.
  int pending = 0;
  std::uint8_t value = 0;
  for (int y = 0; y < kCanvasHeight; ++y) {
    std::uint8_t* const row = canvas.data() + y * kCanvasWidth;
    int x = std::min(pending, line_length);
    FillRun(row, value, x);
    pending -= x;
    while (x < line_length && p < end) {
      const std::uint8_t b = data[p++];
      if (b >= 0xC0) {
        // The value byte may be the palette marker; it is still inside the file.
        value = data[p++];
        const int count = std::min(b & 0x3F, line_length - x);
        FillRun(row + x, value, count);
        x += count;
        pending = (b & 0x3F) - count;
      } else if (p == end || data[p] >= 0xC0 || x + 1 == line_length) {
        row[x++] = b;
      } else {
        // A literal, and the literals after it up to the row's end.
        const std::size_t room = std::min<std::size_t>(end - p, line_length - x - 1);
        const std::size_t count = 1 + LiteralsAt(data + p, room);
        std::memcpy(row + x, data + p - 1, count);
        p += count - 1;
        x += static_cast<int>(count);
      }
    }
    if (x < line_length) {
      return;  // the data ended within the row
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
