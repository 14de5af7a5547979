#include "run_sequence.h"

#include <algorithm>
#include <array>
#include <memory>

#include "diagnostics.h"
#include "game_boy_tiles.h"
#include "io_failure.h"
#include "output_writers.h"
#include "pc/dos_file.h"
#include "picture_reader.h"
#include "screen_steps.h"
#include "shades.h"

namespace quadtone {

namespace {

constexpr std::array<std::string_view, 19> kUsage = {
    "Usage: QUADTONE m f source.pcx tiles.dat [tilemap.dat]",
    "",
    "where:",
    "- m (mode) is one of the following:",
    "  - \"n\" for normal conversion (no tiles optimization)",
    "    (tilemap.dat is optionnal in normal mode)",
    "  - \"o\" is for tiles optimization (tilemap.dat is required)",
    "",
    "- f (format) is one of the following:",
    "  - \"b\" for binary output",
    "  - \"r\" for assembly output (RGBDS format - Rednex GameBoy Development System)",
    "  - \"t\" for assembly output (TASM format - Table Assembler)",
    "  - \"d\" for GBDK output (GameBoy Development Kit - C compiler)",
    "",
    "source.pcx is your PCX source file (320x200 or less, 8-bit/pixel)",
    "",
    "target.dat is your TilesData target file.",
    "",
    "tilemap.dat is your TilesMap target file (if applicable).",
};

}  // namespace

std::span<const std::string_view> UsageLines() {
  return kUsage;
}

namespace {

void PrintBlockStart(PcAdapter& pc) {
  pc.PrintLine(kBanner);
  pc.PrintLine(std::string(75, '~'));
}

// Prints a complete block with its own banner, so a run with both letters wrong shows two blocks.
void PrintError(PcAdapter& pc, std::string_view message) {
  PrintBlockStart(pc);
  pc.PrintLine("Error: " + std::string(message));
}

void PrintUsage(PcAdapter& pc) {
  PrintBlockStart(pc);
  for (std::string_view line : UsageLines()) {
    pc.PrintLine(line);
  }
}

// A report line: the label, the name and " (<size on disk> bytes)".
std::string FileLine(std::string_view label, const std::string& file,
                     const std::string& shown_name) {
  // Measured on disk at the time of the report, so the outputs must be finished by then.
  const auto size = pc::dos::Size(file);
  if (!size) {
    throw IoFailure(file, "cannot measure its size");
  }
  return std::string(label) + shown_name + " (" + std::to_string(*size) + " bytes)";
}

void PrintReport(const RunRecord& record, PcAdapter& pc) {
  const int grid = record.MapColumns * record.MapRows;
  PrintBlockStart(pc);
  pc.PrintLine(FileLine("PCX Source File   : ", record.SourceFile, record.SourceName));
  pc.PrintLine(FileLine("Tiles Data File   : ", record.TileFile, record.TileFileName));
  // The map name is empty when four parameters were given, and the report then has no map line.
  if (!record.MapFileName.empty()) {
    pc.PrintLine(FileLine("TileMap Data File : ", record.MapFile, record.MapFileName));
  }
  pc.PrintLine("Target Size       : " + std::to_string(record.MapColumns) + "x" +
               std::to_string(record.MapRows) + " tiles (" + std::to_string(grid) + " tiles)");
  // The optimised set may hold one tile more than the grid (the leading
  // all-zero tile); no tile was optimised away then.
  const int optimised = std::max(grid - record.TileCount, 0);
  // A 20x18 grid with a TileCount of 300 reports 60 tiles optimized; with 361 the difference is -1
  // and the line shows 0.
  pc.PrintLine("Number of Tiles   : " + std::to_string(record.TileCount) + " (" +
               std::to_string(optimised) + " tiles optimized)");
}

// False when the run ended with an error message.
bool Convert(RunRecord& record, PcAdapter& pc, OutputFiles& outputs) {
  record.PictureBuffer.ReserveCleared();
  const ReadStatus status = ReadPicture(record, pc);
  record.ErrorStatus = static_cast<std::uint8_t>(status);
  if (status == ReadStatus::PngRefused) {
    return false;
  }
  if (status != ReadStatus::ReadOk) {
    PrintError(pc, record.SourceName + std::string(ReadStatusMessage(status)));
    ReportRejectedPicture(status, record.SourceFile);
    return false;
  }
  ShowPicture(record, pc);
  SelectRegion(record, pc);
  pc.ReadKey();
  ConvertToGrey(record, pc);
  record.LastKey = UpperCase(pc.ReadKey());
  ApplyDitherKey(record.LastKey, pc.Canvas());
  DrawRampBar(pc);
  TuneShades(record, pc);
  if (record.MapColumns * record.MapRows > kMaxGridTiles) {
    pc.SetTextMode();
    PrintError(pc, "Too many tiles (>384).");
    ReportTooManyTiles(record);
    return false;
  }
  BuildTiles(record, pc.Canvas());
  outputs.Write();
  pc.SetTextMode();
  PrintReport(record, pc);
  HintWrappedTileNumbers(record);
  return true;
}

// Outputs that are the source picture or each other by another spelling or
// a link end the run before anything is read or written.
void RefuseOutputsOverInputs(const RunRecord& record) {
  // Compares the files and not their spelling: "pic.pcx" and "./Pic.PCX" pass the name test in
  // ParametersAccepted but can be one file.
  if (pc::dos::SameFile(record.TileFile, record.SourceFile)) {
    throw IoFailure(record.TileFile, "is the source picture " + record.SourceFile);
  }
  if (record.MapFileName.empty()) {
    return;
  }
  if (pc::dos::SameFile(record.MapFile, record.SourceFile)) {
    throw IoFailure(record.MapFile, "is the source picture " + record.SourceFile);
  }
  if (pc::dos::SameFile(record.MapFile, record.TileFile)) {
    throw IoFailure(record.MapFile, "is the tile file " + record.TileFile);
  }
}

}  // namespace

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return upper;
}

// A missing position reads as an empty string, so any number of parameters can be parsed. The
// letters are judged before the count: "n" alone fails for its empty format, while "n b pic.pcx"
// returns true here and is refused by ParametersAccepted.
bool ReadParameters(const std::vector<std::string>& parameters, RunRecord& record) {
  auto parameter = [&](std::size_t position) {
    return position <= parameters.size() ? parameters[position - 1] : std::string();
  };
  record.SourceFile = parameter(3);
  record.TileFile = parameter(4);
  record.MapFile = parameter(5);
  record.SourceName = UpperCase(record.SourceFile);
  record.TileFileName = UpperCase(record.TileFile);
  record.MapFileName = UpperCase(record.MapFile);

  // The whole word has to match, so "bin" is unrecognised although it starts with a valid letter.
  const std::string format = UpperCase(parameter(2));
  record.OutputFormat = format == "B"   ? OutputFormat::Binary
                        : format == "R" ? OutputFormat::Rgbds
                        : format == "T" ? OutputFormat::Tasm
                        : format == "D" ? OutputFormat::Gbdk
                                        : OutputFormat::Unrecognised;
  const std::string mode = UpperCase(parameter(1));
  record.ConversionMode = mode == "N"   ? ConversionMode::Normal
                          : mode == "O" ? ConversionMode::Optimise
                                        : ConversionMode::Unrecognised;
  return record.OutputFormat != OutputFormat::Unrecognised &&
         record.ConversionMode != ConversionMode::Unrecognised;
}

// Compares the upper-cased names, so "pic.pcx" and "PIC.PCX" count as the same name. The mode
// plays no part: four names pass in either one.
bool ParametersAccepted(const std::vector<std::string>& parameters, const RunRecord& record) {
  if (parameters.size() == 4) {
    return record.SourceName != record.TileFileName;
  }
  if (parameters.size() == 5) {
    return record.SourceName != record.TileFileName && record.SourceName != record.MapFileName &&
           record.TileFileName != record.MapFileName;
  }
  return false;
}

int RunQuadtone(const std::vector<std::string>& parameters, PcAdapter& pc) {
  pc.SetCursorShape(6, 7);
  // The record holds the tile model; keep it off the stack.
  auto record = std::make_unique<RunRecord>();
  const bool recognised = parameters.empty() || ReadParameters(parameters, *record);
  bool converted = false;
  if (!recognised) {
    record->ErrorStatus = 1;
    if (record->OutputFormat == OutputFormat::Unrecognised) {
      PrintError(pc, "unknown format.");
    }
    if (record->ConversionMode == ConversionMode::Unrecognised) {
      PrintError(pc, "unknown mode.");
    }
    ReportUnrecognisedParameters(parameters, *record);
  } else if (ParametersAccepted(parameters, *record)) {
    RefuseOutputsOverInputs(*record);
    WarnLabelsAssemblersRefuse(*record);
    // Opened before the first screen: outputs that cannot be written (a
    // folder, a read-only file, a missing folder) end the run before any
    // choice made there is lost.
    OutputFiles outputs(*record);
    converted = Convert(*record, pc, outputs);
    record->PictureBuffer.Release();
  } else {
    PrintUsage(pc);
    ReportRejectedParameters(parameters, *record);
  }
  // Usage text and error messages end the run with status 1.
  return converted ? 0 : 1;
}

}  // namespace quadtone
