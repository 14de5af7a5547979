/*
 * Turns the failures of a conversion run into messages for the person at the command line, and
 * answers --help and --version. The reports go to stderr through ReportError and ReportHint, while
 * the help and version texts go to stdout. The reporting functions decide nothing about the run:
 * they are given a status or a RunRecord, word what it shows and return, so stopping is left to
 * the caller. For a rejected picture only the status is handed over, so the file is opened again
 * to get the figures the message quotes.
 */
#include "diagnostics.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "pc/dos_file.h"

namespace quadtone {

namespace {

constexpr int kWrapTiles = 256;

std::string Dimensions(int columns, int rows) {
  return std::to_string(columns) + "x" + std::to_string(rows);
}

// The header bytes the reader tests, or fewer when the file is shorter.
std::vector<std::uint8_t> HeaderOf(const std::string& file) {
  std::vector<std::uint8_t> header(kPcxHeaderSize);
  pc::dos::InputFile input(file);
  // Read is evaluated before the resize, so it fills a buffer of full length, which is then cut to
  // the bytes read, or to none when the file did not open.
  header.resize(input.IsOpen() ? input.Read(header) : 0);
  return header;
}

std::string PictureProblem(ReadStatus status, const std::string& file) {
  if (status == ReadStatus::NotFound) {
    return pc::dos::InputFile(file).Error();
  }
  const std::vector<std::uint8_t> header = HeaderOf(file);
  // Tested before the switch, so that a short file gets this message whatever the status, and the
  // fixed header offsets read below exist.
  if (header.size() < kPcxHeaderSize) {
    return "too short for a PCX picture (" + std::to_string(header.size()) + " bytes)";
  }
  PcxLayout layout;
  // Called only to fill `layout` for the TooBig message; its result is dropped because `status`
  // already names the problem.
  CheckPcxHeader(header, kPcxHeaderSize, &layout);
  switch (status) {
    case ReadStatus::TooBig:
      return Dimensions(layout.width, layout.height) + " pixels; at most 320x200 are read";
    case ReadStatus::NotEightBit:
      return std::to_string(header[3]) + " bits per pixel in " + std::to_string(header[65]) +
             " planes; only 8 bits in 1 plane are read";
    case ReadStatus::BadSize:
      return "the header gives Xmax below Xmin or Ymax below Ymin";
    case ReadStatus::TooShort:
      return "too short to hold the picture data and the 768-byte palette";
    default:
      return "cannot be read";
  }
}

}  // namespace

// Acts only when the option stands alone: "--help x" makes argc 3, so nothing is printed and false
// lets the caller go on. The argc test comes first, which keeps argv[1] from being read when it is
// absent.
bool AnswerHelpOrVersion(int argc, char** argv, std::string_view help, std::string_view version) {
  if (argc != 2 ||
      (argv[1] != std::string_view("--help") && argv[1] != std::string_view("--version"))) {
    return false;
  }
  const std::string_view text = argv[1] == std::string_view("--help") ? help : version;
  std::fwrite(text.data(), 1, text.size(), stdout);
  return true;
}

void ReportError(std::string_view name, std::string_view reason) {
  // Pushes out buffered normal output first, so that it comes before the message when both streams
  // go to the same place.
  std::fflush(stdout);
  std::fprintf(stderr, "quadtone: %.*s: %.*s\n", static_cast<int>(name.size()), name.data(),
               static_cast<int>(reason.size()), reason.data());
}

void ReportHint(std::string_view text) {
  std::fflush(stdout);
  std::fprintf(stderr, "quadtone: hint: %.*s\n", static_cast<int>(text.size()), text.data());
}

void ReportRejectedParameters(const std::vector<std::string>& parameters, const RunRecord& record) {
  if (parameters.size() != 4 && parameters.size() != 5) {
    ReportError("parameters", std::to_string(parameters.size()) +
                                  " given, 4 or 5 expected: m f source.pcx tiles.dat "
                                  "[tilemap.dat] (see quadtone --help)");
    return;
  }
  // `names` and `typed` run in parallel: the first is compared, the second is what the message
  // shows.
  const std::array<const std::string*, 3> names = {&record.SourceName, &record.TileFileName,
                                                   &record.MapFileName};
  const std::array<const std::string*, 3> typed = {&record.SourceFile, &record.TileFile,
                                                   &record.MapFile};
  // The first two parameters are mode and format, so size() - 2 files are compared: one pair for 4
  // parameters, three for 5. The count check above keeps the unsigned subtraction from wrapping.
  // Only the first clash is reported, under the later file's name.
  for (std::size_t i = 0; i + 1 < parameters.size() - 2; ++i) {
    for (std::size_t j = i + 1; j < parameters.size() - 2; ++j) {
      if (*names[i] == *names[j]) {
        ReportError(*typed[j], "named twice; the source, tile and map files must differ");
        return;
      }
    }
  }
}

void ReportUnrecognisedParameters(const std::vector<std::string>& parameters,
                                  const RunRecord& record) {
  // Format and mode are tested independently, so one call can report both.
  if (record.OutputFormat == OutputFormat::Unrecognised) {
    constexpr std::string_view kFormats = "b (binary), r (RGBDS), t (TASM) or d (GBDK)";
    if (parameters.size() >= 2) {
      ReportError(parameters[1], "unknown format; " + std::string(kFormats));
    } else {
      ReportError("format", "missing; " + std::string(kFormats));
    }
  }
  if (record.ConversionMode == ConversionMode::Unrecognised) {
    ReportError(parameters[0], "unknown mode; n (normal) or o (optimise)");
  }
}

void ReportRejectedPicture(ReadStatus status, const std::string& file) {
  ReportError(file, PictureProblem(status, file));
  if (status == ReadStatus::NotEightBit) {
    // The command names the file as found on disk, whatever the case typed.
    const std::optional<std::filesystem::path> found = pc::dos::Find(file);
    // Falls back to the name as typed when the lookup finds nothing.
    ReportHint("make an 8-bit PCX with one plane: convert " + (found ? found->string() : file) +
               " +dither -colors 256 -type Palette -set colorspace sRGB PCX:out.pcx");
  }
}

void ReportTooManyTiles(const RunRecord& record) {
  const int tiles = record.MapColumns * record.MapRows;
  ReportError(record.SourceFile, "region of " + Dimensions(record.MapColumns, record.MapRows) +
                                     " tiles (" + std::to_string(tiles) +
                                     " tiles); at most 384 are converted");
}

void HintWrappedTileNumbers(const RunRecord& record) {
  // Exactly 256 tiles, numbered 0 to 255, need no hint; with more, tile 300 would appear in the
  // map as 44. Without a map file there are no entries to wrap.
  if (record.TileCount <= kWrapTiles || record.MapFile.empty()) {
    return;
  }
  ReportHint(record.MapFile + ": " + std::to_string(record.TileCount) +
             " tiles; map entries hold the tile number modulo 256, for tile data that spans "
             "both tile blocks of the Game Boy (a region of at most 256 tiles avoids it)");
}

}  // namespace quadtone
