#include "pcx_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <string>

#include "io_failure.h"
#include "pc/dos_file.h"

namespace quadtone {

namespace {

int Word(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return bytes[offset] | (bytes[offset + 1] << 8);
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
    case ReadStatus::PngRefused:
      return "";
  }
  return "";
}

ReadStatus CheckPcxHeader(std::span<const std::uint8_t> header, std::uint64_t file_size,
                          PcxLayout* layout) {
  if (header.size() < kPcxHeaderSize || file_size < kPcxHeaderSize) {
    return ReadStatus::TooShort;
  }
  const int x_min = Word(header, 4), y_min = Word(header, 6);
  const int x_max = Word(header, 8), y_max = Word(header, 10);
  if (x_max < x_min || y_max < y_min) {
    return ReadStatus::BadSize;
  }
  const int width = x_max - x_min + 1, height = y_max - y_min + 1;
  if (layout != nullptr) {
    *layout = {width, height, 0};
  }
  if (width > kCanvasWidth || height > kCanvasHeight) {
    return ReadStatus::TooBig;
  }
  if (header[3] != 8 || header[65] != 1) {
    return ReadStatus::NotEightBit;
  }
  if (file_size < kPcxHeaderSize + kPcxPaletteBlockSize) {
    return ReadStatus::TooShort;
  }
  if (layout != nullptr) {
    layout->line_length = width + (width & 1);
  }
  return ReadStatus::ReadOk;
}

ReadStatus CheckPcxFile(std::span<const std::uint8_t> file, PcxLayout* layout) {
  return CheckPcxHeader(file.first(std::min(file.size(), kPcxHeaderSize)), file.size(), layout);
}

PcxDecoder::PcxDecoder(int line_length, Canvas canvas, std::uint64_t data_length)
    : line_length_(line_length), canvas_(canvas), codes_left_(data_length) {}

void PcxDecoder::Advance(int count) {
  x_ += count;
  if (x_ == line_length_) {
    x_ = 0;
    ++y_;
  }
}

void PcxDecoder::FillPending() {
  while (pending_ > 0 && y_ < kCanvasHeight) {
    const int count = std::min(pending_, line_length_ - x_);
    FillRun(canvas_.data() + y_ * kCanvasWidth + x_, value_, count);
    pending_ -= count;
    Advance(count);
  }
}

bool PcxDecoder::Feed(std::span<const std::uint8_t> bytes) {
  const std::uint8_t* p = bytes.data();
  const std::uint8_t* const end = p + bytes.size();
  while (p < end) {
    if (y_ >= kCanvasHeight) {
      return false;
    }
    if (run_ >= 0) {
      // The value of a run whose count ended the last piece.
      value_ = *p++;
      pending_ = run_;
      run_ = -1;
      codes_left_ -= codes_left_ > 0 ? 1 : 0;  // none left: the value was the marker
      FillPending();
      continue;
    }
    if (codes_left_ == 0) {
      return false;
    }
    p = DecodeRow(p, end);
    FillPending();
  }
  return y_ < kCanvasHeight && (codes_left_ > 0 || run_ >= 0);
}

const std::uint8_t* PcxDecoder::DecodeRow(const std::uint8_t* p, const std::uint8_t* const end) {
  const std::uint8_t* const start = p;
  const std::uint8_t* const codes_end = p + std::min<std::uint64_t>(end - p, codes_left_);
  std::uint8_t* const row = canvas_.data() + y_ * kCanvasWidth;
  // Locals, as the row's bytes may alias the members.
  const int line_length = line_length_;
  int x = x_;
  int pending = 0;
  std::uint8_t value = value_;
  while (x < line_length && p < codes_end) {
    const std::uint8_t b = *p++;
    if (b >= 0xC0) {
      if (p == end) {
        run_ = b & 0x3F;  // its value comes with the next piece
        break;
      }
      // The value byte may be the palette marker, past the last code.
      value = *p++;
      const int count = std::min(b & 0x3F, line_length - x);
      FillRun(row + x, value, count);
      x += count;
      pending = (b & 0x3F) - count;
    } else {
      // A literal, and the literals after it up to the row's end.
      const std::size_t room = std::min<std::size_t>(codes_end - p, line_length - x - 1);
      const std::size_t count = 1 + LiteralsAt(p, room);
      std::memcpy(row + x, p - 1, count);
      p += count - 1;
      x += static_cast<int>(count);
    }
  }
  codes_left_ -= std::min<std::uint64_t>(p - start, codes_left_);
  value_ = value;
  pending_ = pending;
  x_ = x;
  Advance(0);
  return p;
}

void DecodePcxData(std::span<const std::uint8_t> file, int line_length, Canvas canvas) {
  const std::size_t data_length = file.size() - kPcxHeaderSize - kPcxPaletteBlockSize;
  // With the marker byte, which a last run may take as its value.
  PcxDecoder(line_length, canvas, data_length).Feed(file.subspan(kPcxHeaderSize, data_length + 1));
}

void ReadPcxPalette(std::span<const std::uint8_t> file, pc::Palette6& palette) {
  const std::size_t start = file.size() - 768;
  for (int i = 0; i < 256; ++i) {
    palette[i] = {static_cast<std::uint8_t>(file[start + 3 * i] >> 2),
                  static_cast<std::uint8_t>(file[start + 3 * i + 1] >> 2),
                  static_cast<std::uint8_t>(file[start + 3 * i + 2] >> 2)};
  }
}

namespace {

// Reads of the source picture that end the run when they fail.
class SourceReader {
 public:
  SourceReader(pc::dos::InputFile& file, const std::string& name) : file_(file), name_(name) {}

  // Ends the run with a read failure.
  [[noreturn]] void Fail() const {
    throw IoFailure(name_, std::string("cannot read: ") + std::strerror(EIO));
  }

  // Exactly out.size() bytes from `offset`, or IoFailure.
  void ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) {
    if (!file_.Seek(static_cast<long>(offset), SEEK_SET) || file_.Read(out) != out.size()) {
      Fail();
    }
  }

  // Feeds the data from the end of the header to `decoder` while it wants it.
  void FeedData(PcxDecoder& decoder) {
    if (!file_.Seek(static_cast<long>(kPcxHeaderSize), SEEK_SET)) {
      Fail();
    }
    std::array<std::uint8_t, 65536> chunk;
    for (;;) {
      const std::size_t got = file_.Read(chunk);
      if (file_.Failed()) {
        Fail();
      }
      if (got == 0 || !decoder.Feed(std::span(chunk).first(got))) {
        return;
      }
    }
  }

 private:
  pc::dos::InputFile& file_;
  const std::string& name_;  // as typed
};

}  // namespace

ReadStatus ReadPcx(pc::dos::InputFile& file, std::uint64_t size, RunRecord& record, PcAdapter& pc) {
  SourceReader reader(file, record.SourceFile);
  std::array<std::uint8_t, kPcxHeaderSize> header{};
  const std::size_t header_size = file.Read(header);
  if (file.Failed()) {
    reader.Fail();
  }
  PcxLayout layout;
  const ReadStatus status = CheckPcxHeader(std::span(header).first(header_size), size, &layout);
  if (status != ReadStatus::ReadOk) {
    return status;
  }
  std::array<std::uint8_t, 768> palette_block;
  reader.ReadAt(size - palette_block.size(), palette_block);
  pc.SetGraphicsMode();
  pc.LoadDisplayPalette({});
  ReadPcxPalette(palette_block, record.Palette);
  const Canvas canvas = pc.Canvas();
  PcxDecoder decoder(layout.line_length, canvas, size - kPcxHeaderSize - kPcxPaletteBlockSize);
  reader.FeedData(decoder);
  record.PictureBuffer.assign(canvas.begin(), canvas.end());
  return ReadStatus::ReadOk;
}

}  // namespace quadtone
