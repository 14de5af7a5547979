// PNG files made through libpng for the tests, of any colour type, bit
// depth and interlacing, with a palette and a tRNS chunk when asked; a few
// ready-made pictures; and damaged copies of them.
#pragma once

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace pc::test {

struct PngContent {
  int width = 0, height = 0;
  int colour_type = PNG_COLOR_TYPE_PALETTE;
  int bit_depth = 8;
  bool interlaced = false;
  // Per pixel, row by row, its samples in the file's order and depth (an
  // index for a palette picture).
  std::vector<std::uint16_t> samples;
  std::vector<png_color> palette;           // a palette picture's PLTE
  std::optional<png_color_16> transparent;  // the tRNS colour of grey or RGB
};

namespace detail {

inline int Channels(int colour_type) {
  switch (colour_type) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    case PNG_COLOR_TYPE_RGB:
      return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return 4;
    default:
      return 1;
  }
}

inline void AppendWord(std::vector<std::uint8_t>& out, std::uint32_t word) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<std::uint8_t>(word >> shift));
  }
}

// A chunk: length, type, data, CRC.
inline void AppendChunk(std::vector<std::uint8_t>& out, const char* type,
                        const std::vector<std::uint8_t>& data) {
  AppendWord(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  AppendWord(out, static_cast<std::uint32_t>(
                      crc32(0, &out[start], static_cast<uInt>(out.size() - start))));
}

inline void AppendPng(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

inline void FlushPng(png_structp) {}

// Kept free of objects with destructors: libpng reports errors by longjmp.
inline bool WritePng(png_structp png, png_infop info, const PngContent& content,
                     const std::vector<std::uint8_t>& rows, std::size_t row_bytes,
                     std::vector<std::uint8_t>* out) {
  if (setjmp(png_jmpbuf(png))) {
    return false;
  }
  png_set_write_fn(png, out, AppendPng, FlushPng);
  png_set_IHDR(png, info, static_cast<png_uint_32>(content.width),
               static_cast<png_uint_32>(content.height), content.bit_depth, content.colour_type,
               content.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!content.palette.empty()) {
    png_set_PLTE(png, info, content.palette.data(), static_cast<int>(content.palette.size()));
  }
  if (content.transparent) {
    png_color_16 colour = *content.transparent;
    png_set_tRNS(png, info, nullptr, 0, &colour);
  }
  png_write_info(png, info);
  const int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < content.height; ++y) {
      png_write_row(png, rows.data() + static_cast<std::size_t>(y) * row_bytes);
    }
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace detail

// The PNG file of `content`; empty when libpng refuses it.
inline std::vector<std::uint8_t> MakePng(const PngContent& content) {
  const int channels = detail::Channels(content.colour_type);
  const std::size_t row_bits =
      static_cast<std::size_t>(content.width) * channels * content.bit_depth;
  const std::size_t row_bytes = (row_bits + 7) / 8;
  std::vector<std::uint8_t> rows(row_bytes * content.height, 0);
  for (int y = 0; y < content.height; ++y) {
    for (int i = 0; i < content.width * channels; ++i) {
      const unsigned sample =
          content.samples[static_cast<std::size_t>(y) * content.width * channels + i];
      std::uint8_t* row = &rows[static_cast<std::size_t>(y) * row_bytes];
      if (content.bit_depth == 16) {
        row[2 * i] = static_cast<std::uint8_t>(sample >> 8);
        row[2 * i + 1] = static_cast<std::uint8_t>(sample);
      } else {
        const std::size_t bit = static_cast<std::size_t>(i) * content.bit_depth;
        row[bit / 8] |= static_cast<std::uint8_t>(sample << (8 - content.bit_depth - bit % 8));
      }
    }
  }
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || !detail::WritePng(png, info, content, rows, row_bytes, &out)) {
    out.clear();
  }
  png_destroy_write_struct(&png, &info);
  return out;
}

// The offset of the first byte of the first IDAT chunk's data.
inline std::size_t FirstImageData(const std::vector<std::uint8_t>& png) {
  std::size_t at = 8;
  while (at + 8 <= png.size() && std::memcmp(&png[at + 4], "IDAT", 4) != 0) {
    at += 12 + (std::size_t{png[at]} << 24 | std::size_t{png[at + 1]} << 16 |
                std::size_t{png[at + 2]} << 8 | png[at + 3]);
  }
  return at + 8;
}

// `png` with a wrong CRC for its first IDAT chunk: one bit of the CRC's
// last byte turned over.
inline std::vector<std::uint8_t> WithImageDataCrcBroken(std::vector<std::uint8_t> png) {
  const std::size_t data = FirstImageData(png);
  const std::size_t length = std::size_t{png[data - 8]} << 24 | std::size_t{png[data - 7]} << 16 |
                             std::size_t{png[data - 6]} << 8 | png[data - 5];
  png[data + length + 3] ^= 1;
  return png;
}

// `png` up to `bytes` of its first IDAT chunk's data.
inline std::vector<std::uint8_t> CutInImageData(const std::vector<std::uint8_t>& png,
                                                std::size_t bytes) {
  return {png.begin(), png.begin() + static_cast<std::ptrdiff_t>(FirstImageData(png) + bytes)};
}

// A width x height 8-bit RGB picture whose first 65536 pixels, row by row,
// each have a colour of their own.
inline std::vector<std::uint8_t> ManyColoursPng(int width, int height) {
  PngContent content{width, height, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, {}};
  for (int i = 0; i < width * height; ++i) {
    content.samples.insert(content.samples.end(), {static_cast<std::uint16_t>(i % 256),
                                                   static_cast<std::uint16_t>(i / 256), 9});
  }
  return MakePng(content);
}

// A width x height 1-bit grey picture, all white.
inline std::vector<std::uint8_t> WhitePng(int width, int height) {
  PngContent content{width, height, PNG_COLOR_TYPE_GRAY, 1, false, {}, {}, {}};
  content.samples.assign(static_cast<std::size_t>(width) * height, 1);
  return MakePng(content);
}

// A few hundred KB that hold a width x height 1-bit grey picture of zeros,
// width / 8 + 1 bytes a row once inflated: blocks of 1000 rows, each
// compressed on its own and repeated.
inline std::vector<std::uint8_t> DecompressionBomb(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  detail::AppendWord(header, width);
  detail::AppendWord(header, height);
  header.insert(header.end(), {1, PNG_COLOR_TYPE_GRAY, 0, 0, 0});
  detail::AppendChunk(png, "IHDR", header);
  const std::size_t row_bytes = (width + 7) / 8 + 1;
  const std::vector<std::uint8_t> rows(row_bytes * 1000, 0);
  z_stream stream{};
  deflateInit(&stream, 9);
  std::vector<std::uint8_t> block(deflateBound(&stream, rows.size()) + 64);
  auto deflate_rows = [&](std::size_t count, int flush) {
    stream.next_in = const_cast<Bytef*>(rows.data());
    stream.avail_in = static_cast<uInt>(row_bytes * count);
    stream.next_out = block.data();
    stream.avail_out = static_cast<uInt>(block.size());
    deflate(&stream, flush);
    return std::vector<std::uint8_t>(block.data(), stream.next_out);
  };
  std::vector<std::uint8_t> first = deflate_rows(1000, Z_FULL_FLUSH);
  const std::vector<std::uint8_t> repeated = deflate_rows(1000, Z_FULL_FLUSH);
  detail::AppendChunk(png, "IDAT", first);
  for (std::uint32_t done = 2000; done <= height; done += 1000) {
    detail::AppendChunk(png, "IDAT", repeated);
  }
  detail::AppendChunk(png, "IDAT", deflate_rows(height % 1000, Z_FINISH));
  deflateEnd(&stream);
  detail::AppendChunk(png, "IEND", {});
  return png;
}

}  // namespace pc::test
