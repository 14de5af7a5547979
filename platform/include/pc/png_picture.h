// PNG pictures for the converters: read a row at a time and only as far as
// the top-left part a program converts, as colour indices and a colour table.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pc/dos_file.h"

namespace pc::png {

inline constexpr std::size_t kSignatureSize = 8;

// Whether `start`, the first bytes of a file, hold the PNG signature.
bool HasSignature(std::span<const std::uint8_t> start);
// Whether the file begins with the PNG signature; it is left at its start.
// A file that cannot be read again from its start (a pipe) is first copied,
// as InputFile::MakeRewindable does.
bool StartsWithSignature(dos::InputFile& file);

struct Rgb {
  std::uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const Rgb&) const = default;
};

// The colour that fully transparent pixels of a picture without a stored
// palette become: one entry either way.
enum class Transparency {
  kFirstEntryBlack,  // entry 0, black, before every other colour
  kWhite,            // the colour white, as an opaque white pixel
};

struct Limits {
  int max_width = 0, max_height = 0;    // larger: refused before a row is read
  int crop_width = 0, crop_height = 0;  // the top-left part read and counted
  int max_colours = 256;                // more distinct colours in that part: refused
  Transparency transparency = Transparency::kFirstEntryBlack;
};

enum class Refusal {
  kNone,
  kTooLarge,        // beyond max_width x max_height
  kTooManyColours,  // more than max_colours; colours_found says how many
  kDamaged,         // a CRC error, a bad chunk, bad compressed data...
  kCutShort,        // the file ends before the rows that are read
  kReadError,       // the file could not be read
};

struct Picture {
  int width = 0, height = 0;    // the whole picture's size
  bool stored_palette = false;  // a palette picture: its indices and palette as stored
  // Entry i is the colour of index i. Otherwise the distinct colours of the
  // part read, in the order they first appear, row by row from the top left.
  std::vector<Rgb> palette;
  int colours_found = 0;  // distinct colours counted (not for a stored palette)

  // Entry i of the palette padded with black.
  Rgb Entry(std::size_t i) const { return i < palette.size() ? palette[i] : Rgb{}; }
};

struct ReadResult {
  Refusal refusal = Refusal::kNone;
  std::string reason;  // for kDamaged, kCutShort and kReadError
  Picture picture;     // the size as soon as the header is read
};

// Reads the PNG in `file`, which is at its start, its indices into
// `indices`: crop_width x crop_height bytes, row by row, that hold 0 and
// keep it outside the picture (and wherever a refused picture did not
// reach). Memory stays within a few rows of the picture and the part read,
// whatever the file holds.
ReadResult Read(dos::InputFile& file, const Limits& limits, std::span<std::uint8_t> indices);

}  // namespace pc::png
