// libpng's read structures owned by a small class; the rows of the top-left
// part a program converts read one at a time, the rest never decoded.
#include "pc/png_picture.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <memory>

#include "picture/colour_numbers.h"
#include "picture/packed_pixels.h"

namespace pc::png {

namespace {

constexpr std::array<std::uint8_t, kSignatureSize> kSignature = {0x89, 'P',  'N',  'G',
                                                                 '\r', '\n', 0x1A, '\n'};

enum class InputProblem { kNone, kCutShort, kReadError };

// Follows the chunks of the stream as its bytes arrive and checks the CRC of
// each critical chunk over the whole chunk, where libpng would check it a
// few bytes at a time (a palette entry). Ancillary chunks stay libpng's.
class CriticalCrcs {
 public:
  // The next bytes of the stream, in order.
  void Scan(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
      const std::size_t taken = std::min<std::size_t>(bytes.size(), left_);
      Take(bytes.first(taken));
      bytes = bytes.subspan(taken);
      scanned_ += taken;
      left_ -= static_cast<std::uint32_t>(taken);
      if (left_ == 0) {
        NextPart();
      }
    }
  }

  // Where the CRC of the first critical chunk that fails ends, in stream
  // bytes; kNoFailure when all scanned so far pass.
  static constexpr std::uint64_t kNoFailure = UINT64_MAX;
  std::uint64_t FirstFailureEnd() const { return failure_end_; }

 private:
  enum class Part { kLeadingSignature, kHeader, kData, kCrc };

  void Take(std::span<const std::uint8_t> bytes) {
    switch (part_) {
      case Part::kLeadingSignature:
        break;
      case Part::kHeader:
        std::copy(bytes.begin(), bytes.end(), header_.end() - left_);
        break;
      case Part::kData:
        if (critical_) {
          crc_ = crc32_z(crc_, bytes.data(), bytes.size());
        }
        break;
      case Part::kCrc:
        for (const std::uint8_t byte : bytes) {
          stored_ = stored_ << 8 | byte;
        }
        break;
    }
  }

  void NextPart() {
    switch (part_) {
      case Part::kCrc:
        if (critical_ && stored_ != crc_ && failure_end_ == kNoFailure) {
          failure_end_ = scanned_;
        }
        [[fallthrough]];
      case Part::kLeadingSignature:
        part_ = Part::kHeader;
        left_ = 8;
        break;
      case Part::kHeader:
        critical_ = (header_[4] & 0x20) == 0;
        crc_ = crc32_z(0, &header_[4], 4);
        part_ = Part::kData;
        left_ = png_get_uint_32(header_.data());
        if (left_ == 0) {
          StartCrc();
        }
        break;
      case Part::kData:
        StartCrc();
        break;
    }
  }

  void StartCrc() {
    part_ = Part::kCrc;
    left_ = 4;
    stored_ = 0;
  }

  Part part_ = Part::kLeadingSignature;
  std::uint32_t left_ = kSignatureSize;  // bytes of the part still to come
  std::uint64_t scanned_ = 0;
  std::array<std::uint8_t, 8> header_{};  // length and type
  bool critical_ = false;
  uLong crc_ = 0;
  std::uint32_t stored_ = 0;
  std::uint64_t failure_end_ = kNoFailure;
};

class PngReadStruct {
 public:
  explicit PngReadStruct(dos::InputFile& file)
      : file_(file),
        png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, this, OnError, OnWarning)),
        info_(png_ ? png_create_info_struct(png_) : nullptr) {
    if (png_) {
      png_set_read_fn(png_, this, ReadFromFile);
    }
  }
  PngReadStruct(const PngReadStruct&) = delete;
  PngReadStruct& operator=(const PngReadStruct&) = delete;
  ~PngReadStruct() { png_destroy_read_struct(&png_, &info_, nullptr); }

  bool Valid() const { return png_ && info_; }
  png_structp Png() const { return png_; }
  png_infop Info() const { return info_; }
  const std::string& Message() const { return message_; }
  InputProblem Input() const { return input_; }

 private:
  static void OnError(png_structp png, png_const_charp message) {
    auto* self = static_cast<PngReadStruct*>(png_get_error_ptr(png));
    self->message_ = message;
    png_longjmp(png, 1);
  }
  static void OnWarning(png_structp, png_const_charp) {}
  static void ReadFromFile(png_structp png, png_bytep data, png_size_t length) {
    auto* self = static_cast<PngReadStruct*>(png_get_io_ptr(png));
    self->Deliver(data, length);
    self->taken_ += length;
    // A critical chunk's CRC fails once libpng has read it, as libpng's own
    // check would.
    if (self->taken_ >= self->crcs_.FirstFailureEnd()) {
      png_chunk_error(png, "CRC error");
    }
  }

  // libpng asks for a few bytes at a time (a chunk's header, a palette
  // entry), which come from a piece read ahead, or for a chunk's data,
  // read straight into place.
  void Deliver(png_bytep data, png_size_t length) {
    if (length <= end_ - ahead_) {
      std::copy_n(&piece_[ahead_], length, data);
      ahead_ += length;
      return;
    }
    if (ahead_ == end_ && length >= piece_.size()) {
      ReadWhole(std::span(data, length));
      return;
    }
    while (length > 0) {
      if (ahead_ == end_ && !ReadAhead()) {
        png_error(png_, "the file ends");
      }
      const std::size_t taken = std::min(length, end_ - ahead_);
      std::memcpy(data, &piece_[ahead_], taken);
      ahead_ += taken;
      data += taken;
      length -= taken;
    }
  }

  void ReadWhole(std::span<std::uint8_t> out) {
    if (file_.Read(out) != out.size()) {
      input_ = file_.Failed() ? InputProblem::kReadError : InputProblem::kCutShort;
      png_error(png_, "the file ends");
    }
    crcs_.Scan(out);
  }

  bool ReadAhead() {
    ahead_ = 0;
    end_ = file_.Read(piece_);
    if (end_ == 0) {
      input_ = file_.Failed() ? InputProblem::kReadError : InputProblem::kCutShort;
    }
    crcs_.Scan(std::span(piece_).first(end_));
    return end_ > 0;
  }

  dos::InputFile& file_;
  std::array<std::uint8_t, 4096> piece_;
  std::size_t ahead_ = 0, end_ = 0;  // the bytes of piece_ not yet taken
  std::uint64_t taken_ = 0;          // by libpng, from the stream's start
  CriticalCrcs crcs_;
  png_structp png_;
  png_infop info_;
  std::string message_ = "cannot start the PNG decoder";
  InputProblem input_ = InputProblem::kNone;
};

struct Header {
  png_uint_32 width = 0, height = 0;
  int colour_type = 0;
  int bit_depth = 0;
  bool interlaced = false;
  int passes = 1;
  std::size_t row_bytes = 0;  // a whole transformed row
  int packed_bits = 8;        // bits a pixel of a palette row as read
};

// The header, up to the first image data. Only the chunks the pixels need
// are kept; the size limits are the caller's, so libpng's own are lifted.
// This and the next two functions hold no object with a destructor: libpng
// reports errors by longjmp.
bool ReadHeader(png_structp png, png_infop info, Header* header) {
  if (setjmp(png_jmpbuf(png))) {
    return false;
  }
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  // The chunks' CRCs cover the data already; reading mostly stops before
  // the stream's own checksum anyway.
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
  // The reader checks critical chunks' CRCs itself (CriticalCrcs).
  png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_DEFAULT);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_read_info(png, info);
  header->width = png_get_image_width(png, info);
  header->height = png_get_image_height(png, info);
  header->colour_type = png_get_color_type(png, info);
  header->bit_depth = png_get_bit_depth(png, info);
  header->interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
  return true;
}

// Every pixel becomes one byte, its index, in a palette picture, and else
// red, green, blue and alpha of 8 bits each: 16-bit samples cut to their
// high byte, grey of fewer bits scaled up, the tRNS colour given alpha 0.
// Packed indices of a picture that is not interlaced are spread here, not
// by libpng, as only the part kept needs it; indices beyond the palette are
// kept as stored.
bool TransformRows(png_structp png, png_infop info, Header* header) {
  if (setjmp(png_jmpbuf(png))) {
    return false;
  }
  if (header->colour_type == PNG_COLOR_TYPE_PALETTE) {
    png_set_check_for_invalid_index(png, 0);
    if (header->interlaced) {
      png_set_packing(png);
    } else {
      header->packed_bits = header->bit_depth;
    }
  } else {
    png_set_strip_16(png);
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  }
  header->passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  header->row_bytes = png_get_rowbytes(png, info);
  return true;
}

// Where the rows read go: `kept_rows` rows of `kept_bytes` each, the left
// part of every row, `stride` bytes apart. A row fits there whole when
// `row` is null; else it is read into `row` and its left part copied, or
// spread from the header's packed_bits a pixel.
struct RowTarget {
  std::uint8_t* kept = nullptr;
  std::size_t kept_bytes = 0, stride = 0;
  png_uint_32 kept_rows = 0;
  std::uint8_t* row = nullptr;
};

// An interlaced picture fills each row over seven passes, so every pass is
// read through but the last, which stops below the rows kept; a row keeps
// what the earlier passes gave it.
bool ReadRows(png_structp png, const Header& header, const RowTarget& target) {
  if (setjmp(png_jmpbuf(png))) {
    return false;
  }
  for (int pass = 0; pass < header.passes; ++pass) {
    const png_uint_32 rows = pass + 1 == header.passes ? target.kept_rows : header.height;
    for (png_uint_32 y = 0; y < rows; ++y) {
      if (y >= target.kept_rows) {
        png_read_row(png, nullptr, nullptr);
        continue;
      }
      std::uint8_t* const kept = target.kept + y * target.stride;
      if (!target.row) {
        png_read_row(png, kept, nullptr);
        continue;
      }
      if (header.passes > 1) {
        std::memcpy(target.row, kept, target.kept_bytes);
      }
      png_read_row(png, target.row, nullptr);
      if (header.packed_bits < 8) {
        detail::UnpackRow(target.row, header.packed_bits, target.kept_bytes, kept);
      } else {
        std::memcpy(kept, target.row, target.kept_bytes);
      }
    }
  }
  return true;
}

// The pixels' colour keys: a fully transparent pixel kept apart or white.
std::vector<std::uint32_t> ColourKeys(std::span<const std::uint8_t> rgba,
                                      Transparency transparency) {
  const std::uint32_t transparent =
      transparency == Transparency::kWhite ? 0xFFFFFFu : detail::kTransparentKey;
  std::vector<std::uint32_t> keys(rgba.size() / 4);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::uint8_t* pixel = &rgba[4 * i];
    keys[i] = pixel[3] == 0 ? transparent
                            : static_cast<std::uint32_t>(pixel[0] << 16 | pixel[1] << 8 | pixel[2]);
  }
  return keys;
}

Rgb ColourOfKey(std::uint32_t key) {
  if (key == detail::kTransparentKey) {
    return {};
  }
  return {static_cast<std::uint8_t>(key >> 16), static_cast<std::uint8_t>(key >> 8),
          static_cast<std::uint8_t>(key)};
}

// Numbers the colours of the part read, `width` pixels a row, into the
// indices, rows `stride` apart; false, with the count found, when there are
// too many.
bool NumberColours(std::span<const std::uint8_t> rgba, int width, const Limits& limits,
                   std::span<std::uint8_t> indices, Picture& picture) {
  const std::vector<std::uint32_t> keys = ColourKeys(rgba, limits.transparency);
  std::optional<std::uint32_t> first;
  if (limits.transparency == Transparency::kFirstEntryBlack &&
      std::find(keys.begin(), keys.end(), detail::kTransparentKey) != keys.end()) {
    first = detail::kTransparentKey;
  }
  std::vector<std::uint8_t> numbers(keys.size());
  const std::optional<std::vector<std::uint32_t>> colours =
      detail::NumberByFirstAppearance(keys, numbers, limits.max_colours, first);
  if (!colours) {
    picture.colours_found = static_cast<int>(detail::CountDistinct(keys));
    return false;
  }
  picture.colours_found = static_cast<int>(colours->size());
  for (const std::uint32_t key : *colours) {
    picture.palette.push_back(ColourOfKey(key));
  }
  const std::size_t row = static_cast<std::size_t>(width);
  for (std::size_t at = 0, y = 0; at < numbers.size(); at += row, ++y) {
    std::copy_n(&numbers[at], row, &indices[y * static_cast<std::size_t>(limits.crop_width)]);
  }
  return true;
}

void TakeStoredPalette(png_structp png, png_infop info, Picture& picture) {
  png_colorp entries = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &entries, &count);
  picture.palette.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    picture.palette.push_back({entries[i].red, entries[i].green, entries[i].blue});
  }
}

ReadResult Failure(const PngReadStruct& reader) {
  switch (reader.Input()) {
    case InputProblem::kCutShort:
      return {Refusal::kCutShort, "PNG picture cut short", {}};
    case InputProblem::kReadError:
      return {Refusal::kReadError, std::string("cannot read: ") + std::strerror(EIO), {}};
    case InputProblem::kNone:
      break;
  }
  return {Refusal::kDamaged, "damaged PNG picture (" + reader.Message() + ")", {}};
}

}  // namespace

bool HasSignature(std::span<const std::uint8_t> start) {
  return start.size() >= kSignatureSize &&
         std::equal(kSignature.begin(), kSignature.end(), start.begin());
}

bool StartsWithSignature(dos::InputFile& file) {
  std::array<std::uint8_t, kSignatureSize> start{};
  if (!file.MakeRewindable()) {
    return false;
  }
  const std::size_t got = file.Read(start);
  return file.Seek(0, SEEK_SET) && HasSignature(std::span(start).first(got));
}

ReadResult Read(dos::InputFile& file, const Limits& limits, std::span<std::uint8_t> indices) {
  const auto crop_width = static_cast<std::size_t>(limits.crop_width);
  assert(indices.size() == crop_width * static_cast<std::size_t>(limits.crop_height));
  PngReadStruct reader(file);
  if (!reader.Valid()) {
    return Failure(reader);
  }
  Header header;
  if (!ReadHeader(reader.Png(), reader.Info(), &header)) {
    return Failure(reader);
  }
  ReadResult result;
  Picture& picture = result.picture;
  picture.width = static_cast<int>(header.width);
  picture.height = static_cast<int>(header.height);
  picture.stored_palette = header.colour_type == PNG_COLOR_TYPE_PALETTE;
  if (header.width > static_cast<png_uint_32>(limits.max_width) ||
      header.height > static_cast<png_uint_32>(limits.max_height)) {
    result.refusal = Refusal::kTooLarge;
    return result;
  }
  if (!TransformRows(reader.Png(), reader.Info(), &header)) {
    return Failure(reader);
  }
  [[maybe_unused]] const unsigned pixel_bits =
      picture.stored_palette ? static_cast<unsigned>(header.packed_bits) : 32;
  assert(header.row_bytes == (header.width * pixel_bits + 7) / 8);
  const auto kept_width = static_cast<std::size_t>(std::min(picture.width, limits.crop_width));
  const auto kept_rows = static_cast<std::size_t>(std::min(picture.height, limits.crop_height));
  // A palette picture's rows go straight to the indices; the others' pixels
  // are numbered once all are read.
  std::unique_ptr<std::uint8_t[]> rgba;
  RowTarget target{.kept = indices.data(),
                   .kept_bytes = kept_width,
                   .stride = crop_width,
                   .kept_rows = static_cast<png_uint_32>(kept_rows)};
  if (!picture.stored_palette) {
    rgba = std::make_unique_for_overwrite<std::uint8_t[]>(kept_width * kept_rows * 4);
    target = {.kept = rgba.get(),
              .kept_bytes = kept_width * 4,
              .stride = kept_width * 4,
              .kept_rows = target.kept_rows};
  }
  std::unique_ptr<std::uint8_t[]> row;
  if (header.row_bytes > target.kept_bytes || header.packed_bits < 8) {
    row = std::make_unique_for_overwrite<std::uint8_t[]>(header.row_bytes);
    target.row = row.get();
  }
  if (!ReadRows(reader.Png(), header, target)) {
    return Failure(reader);
  }
  if (picture.stored_palette) {
    TakeStoredPalette(reader.Png(), reader.Info(), picture);
  } else if (!NumberColours(std::span(rgba.get(), kept_width * kept_rows * 4),
                            static_cast<int>(kept_width), limits, indices, picture)) {
    result.refusal = Refusal::kTooManyColours;
  }
  return result;
}

}  // namespace pc::png
