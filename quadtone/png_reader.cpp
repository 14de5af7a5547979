#include "png_reader.h"

#include <algorithm>

#include "diagnostics.h"
#include "io_failure.h"
#include "pc/png_picture.h"

namespace quadtone {

ReadStatus ReadPng(pc::dos::InputFile& file, RunRecord& record, PcAdapter& pc) {
  const pc::png::Limits limits{.max_width = kCanvasWidth,
                               .max_height = kCanvasHeight,
                               .crop_width = kCanvasWidth,
                               .crop_height = kCanvasHeight,
                               .max_colours = 256,
                               .transparency = pc::png::Transparency::kWhite};
  // Read into PictureBuffer first: the display stays untouched until the
  // whole picture is known to be sound. Fresh pages are 0 around it.
  record.PictureBuffer.ReserveCleared();
  const pc::png::ReadResult result =
      pc::png::Read(file, limits, std::span(record.PictureBuffer.data(), kCanvasSize));
  switch (result.refusal) {
    case pc::png::Refusal::kNone:
      break;
    case pc::png::Refusal::kTooLarge:
      return ReadStatus::TooBig;
    case pc::png::Refusal::kTooManyColours:
      ReportPngColours(record.SourceFile, result.picture.colours_found);
      return ReadStatus::PngRefused;
    case pc::png::Refusal::kDamaged:
    case pc::png::Refusal::kCutShort:
      ReportError(record.SourceFile, result.reason);
      return ReadStatus::PngRefused;
    case pc::png::Refusal::kReadError:
      throw IoFailure(record.SourceFile, result.reason);
  }
  pc.SetGraphicsMode();
  pc.LoadDisplayPalette({});
  for (std::size_t i = 0; i < record.Palette.size(); ++i) {
    const pc::png::Rgb colour = result.picture.Entry(i);
    record.Palette[i] = {static_cast<std::uint8_t>(colour.red >> 2),
                         static_cast<std::uint8_t>(colour.green >> 2),
                         static_cast<std::uint8_t>(colour.blue >> 2)};
  }
  // The canvas is 0 beyond the picture, as PictureBuffer is.
  const Canvas canvas = pc.Canvas();
  const auto width = static_cast<std::size_t>(result.picture.width);
  for (std::size_t at = 0; at < static_cast<std::size_t>(result.picture.height) * kCanvasWidth;
       at += kCanvasWidth) {
    std::copy_n(&record.PictureBuffer[at], width, &canvas[at]);
  }
  return ReadStatus::ReadOk;
}

}  // namespace quadtone
