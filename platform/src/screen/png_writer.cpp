// libpng's write structures owned by a small class; output collected in memory
// so the file itself is written by the DOS-file layer's safe replace.
#include "pc/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <string>

namespace pc {

namespace {

class PngWriteStruct {
 public:
  PngWriteStruct()
      : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, this, OnError, OnWarning)),
        info_(png_ ? png_create_info_struct(png_) : nullptr) {}
  PngWriteStruct(const PngWriteStruct&) = delete;
  PngWriteStruct& operator=(const PngWriteStruct&) = delete;
  ~PngWriteStruct() { png_destroy_write_struct(&png_, &info_); }

  bool Valid() const { return png_ && info_; }
  png_structp Png() const { return png_; }
  png_infop Info() const { return info_; }
  const std::string& Message() const { return message_; }

 private:
  static void OnError(png_structp png, png_const_charp message) {
    auto* self = static_cast<PngWriteStruct*>(png_get_error_ptr(png));
    self->message_ = message;
    png_longjmp(png, 1);
  }
  static void OnWarning(png_structp, png_const_charp) {}

  png_structp png_;
  png_infop info_;
  std::string message_ = "PNG encoder failed";
};

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

// Kept free of objects with destructors: libpng reports errors by longjmp.
bool Encode(png_structp png, png_infop info, int width, int height, const std::uint8_t* rgb,
            std::vector<std::uint8_t>* out) {
  if (setjmp(png_jmpbuf(png))) {
    return false;
  }
  png_set_write_fn(png, out, AppendBytes, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, rgb + static_cast<std::size_t>(y) * width * 3);
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodePngRgb(int width, int height, std::span<const std::uint8_t> rgb,
                                       std::string* error) {
  std::vector<std::uint8_t> out;
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<std::size_t>(width) * height * 3) {
    if (error) {
      *error = "picture size does not match its pixels";
    }
    return out;
  }
  PngWriteStruct writer;
  if (!writer.Valid()) {
    if (error) {
      *error = "cannot start the PNG encoder";
    }
    return out;
  }
  if (!Encode(writer.Png(), writer.Info(), width, height, rgb.data(), &out)) {
    if (error) {
      *error = writer.Message();
    }
    out.clear();
  }
  return out;
}

}  // namespace pc
