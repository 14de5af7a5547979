// The PCX reader: an 8-bit, one-plane, run-length encoded picture of at most
// 320x200 pixels with its 256-colour palette in the last 768 bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "pc/dos_file.h"
#include "pc_adapter.h"
#include "run_record.h"

namespace quadtone {

enum class ReadStatus : std::uint8_t {
  ReadOk = 0,
  NotFound = 1,
  TooBig = 2,
  NotEightBit = 3,
  BadSize = 4,     // Xmax below Xmin or Ymax below Ymin
  TooShort = 5,    // no room for the header and the palette block
  PngRefused = 6,  // a PNG of too many colours or damaged data; said on standard error
};

inline constexpr std::size_t kPcxHeaderSize = 128;
// The marker byte and the 768 palette bytes at the end of the file.
inline constexpr std::size_t kPcxPaletteBlockSize = 769;

// What follows "Error: " and the file name.
std::string_view ReadStatusMessage(ReadStatus status);

struct PcxLayout {
  int width = 0;
  int height = 0;
  int line_length = 0;  // the width rounded up to even
};

// The header tests in order: dimensions, size, depth, then the file length.
// `header` is the start of a file of `file_size` bytes (all of it, when the
// file is shorter than a header). `layout` is filled as far as the tests
// got: the size once the dimensions are sound, the line length with ReadOk.
ReadStatus CheckPcxHeader(std::span<const std::uint8_t> header, std::uint64_t file_size,
                          PcxLayout* layout = nullptr);
// The same for a whole file in memory.
ReadStatus CheckPcxFile(std::span<const std::uint8_t> file, PcxLayout* layout = nullptr);

// Decodes run-length data into the top-left corner of the canvas, rows of
// `line_length` pixels, from pieces fed in file order; whatever would fall
// below the canvas is dropped. The data is `data_length` bytes; a run count
// that is the last of them still takes the byte after as its value (the
// palette marker).
class PcxDecoder {
 public:
  PcxDecoder(int line_length, Canvas canvas, std::uint64_t data_length);

  // Takes the next bytes of the data; false once no more are wanted.
  bool Feed(std::span<const std::uint8_t> bytes);

 private:
  void Advance(int count);  // past `count` pixels of the current row
  void FillPending();       // the pixels of the last run not yet written
  // Decodes from `p` up to the end of the current row or of the piece;
  // where it stopped.
  const std::uint8_t* DecodeRow(const std::uint8_t* p, const std::uint8_t* end);

  int line_length_;
  Canvas canvas_;
  std::uint64_t codes_left_;
  int run_ = -1;     // the count of a run whose value byte comes next
  int pending_ = 0;  // pixels of value_ still to come, past a row's end
  std::uint8_t value_ = 0;
  int x_ = 0, y_ = 0;
};

// The data of a whole file in memory that passed CheckPcxFile.
void DecodePcxData(std::span<const std::uint8_t> file, int line_length, Canvas canvas);

// The last 768 bytes, each shifted right by 2.
void ReadPcxPalette(std::span<const std::uint8_t> file, pc::Palette6& palette);

// Reads the PCX in `file`, a regular file of `size` bytes, as a stream: the
// header, the data while the canvas has room, and the palette from the end,
// in bounded memory whatever the file's size. With ReadOk the display is in
// graphics mode with every palette entry black, the canvas holds the
// picture, and Palette and PictureBuffer are filled; otherwise the display
// is untouched. A read that fails throws IoFailure.
ReadStatus ReadPcx(pc::dos::InputFile& file, std::uint64_t size, RunRecord& record, PcAdapter& pc);

}  // namespace quadtone
