#include "output_writers.h"

#include <memory>

#include "io_failure.h"
#include "pc/dos_file.h"

namespace quadtone {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

void AppendLine(std::string& out, std::string_view text) {
  out += text;
  out += kLineEnd;
}

void AppendHex(std::string& out, std::string_view prefix, std::uint8_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += prefix;
  out += kDigits[value >> 4];
  out += kDigits[value & 15];
}

// One data line's values: "$XX,$XX" or "0xXX,0xXX".
template <typename ByteAt>
void AppendValues(std::string& out, std::string_view prefix, int count, ByteAt byte_at) {
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      out += ',';
    }
    AppendHex(out, prefix, byte_at(i));
  }
}

std::string GridSize(const RunRecord& record) {
  return std::to_string(record.MapColumns) + "x" + std::to_string(record.MapRows);
}

void AppendAssemblerHeader(std::string& out, const RunRecord& record, const std::string& label) {
  AppendLine(out, "; ");
  AppendLine(out, "; " + std::string(kBanner));
  AppendLine(out, "; ");
  AppendLine(out, "; Original PCX File : \"" + record.SourceName + "\"");
  AppendLine(out, "; ");
  AppendLine(out, "; Number of Tiles   : " + std::to_string(record.TileCount));
  AppendLine(out, "; TileMap Size      : " + GridSize(record));
  AppendLine(out, "; ");
  AppendLine(out, "");
  AppendLine(out, label);
}

void AppendCHeader(std::string& out, const RunRecord& record, bool tile_file) {
  AppendLine(out, tile_file ? "/* " : "/*");
  AppendLine(out, " " + std::string(kBanner));
  AppendLine(out, "");
  AppendLine(out, " Original PCX File : \"" + record.SourceName + "\"");
  AppendLine(out, "");
  AppendLine(out, " Number of Tiles   : " + std::to_string(record.TileCount));
  AppendLine(out, " TileMap Size      : " + GridSize(record));
  AppendLine(out, tile_file ? "*/ " : "*/");
  AppendLine(out, "");
  AppendLine(out, tile_file ? "unsigned char tiledata[] = {" : "unsigned char tilemap[] = {");
}

std::string_view Directive(OutputFormat format) {
  return format == OutputFormat::Rgbds ? " db " : ".db ";
}

// `lines` data lines of `per_line` values each, in the text formats.
template <typename ByteAt>
void AppendDataLines(std::string& out, OutputFormat format, int lines, int per_line,
                     ByteAt byte_at) {
  for (int line = 0; line < lines; ++line) {
    auto value = [&](int i) { return byte_at(line, i); };
    if (format == OutputFormat::Gbdk) {
      AppendValues(out, "0x", per_line, value);
      out += line + 1 < lines ? "," : "};";
    } else {
      out += Directive(format);
      AppendValues(out, "$", per_line, value);
    }
    out += kLineEnd;
  }
}

// The whole file in a temporary beside its target; a failure throws.
std::unique_ptr<pc::dos::SafeWriter> Prepare(std::string_view typed_name,
                                             const std::string& shown_name,
                                             const std::string& contents) {
  auto writer = std::make_unique<pc::dos::SafeWriter>(typed_name);
  if (!writer->Write(std::string_view(contents))) {
    throw IoFailure("cannot write " + shown_name + ": " + writer->Error());
  }
  return writer;
}

void Commit(pc::dos::SafeWriter& writer, const std::string& shown_name) {
  if (!writer.Commit()) {
    throw IoFailure("cannot write " + shown_name + ": " + writer.Error());
  }
}

}  // namespace

std::string TileFileContents(const RunRecord& record) {
  const int count = record.TileCount;
  auto byte_at = [&](int tile, int i) { return record.TileData[tile][i]; };
  std::string out;
  switch (record.OutputFormat) {
    case OutputFormat::Binary:
      for (int tile = 0; tile < count; ++tile) {
        out.append(record.TileData[tile].begin(), record.TileData[tile].end());
      }
      return out;
    case OutputFormat::Gbdk:
      AppendCHeader(out, record, true);
      break;
    default:
      AppendAssemblerHeader(out, record, record.TileFileName + "_TileData:");
      break;
  }
  AppendDataLines(out, record.OutputFormat, count, 16, byte_at);
  return out;
}

std::string MapFileContents(const RunRecord& record) {
  const int columns = record.MapColumns, rows = record.MapRows;
  auto byte_at = [&](int row, int column) { return record.TileMap[column][row]; };
  std::string out;
  switch (record.OutputFormat) {
    case OutputFormat::Binary:
      for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
          out += static_cast<char>(byte_at(row, column));
        }
      }
      return out;
    case OutputFormat::Gbdk:
      AppendCHeader(out, record, false);
      break;
    default:
      AppendAssemblerHeader(out, record, record.MapFileName + "_TileMap:");
      break;
  }
  AppendDataLines(out, record.OutputFormat, rows, columns, byte_at);
  return out;
}

void WriteOutputFiles(const RunRecord& record) {
  // Both files are complete before either replaces its target, so a map
  // file that cannot be made leaves the old tile file in place too.
  const auto tiles = Prepare(record.TileFile, record.TileFileName, TileFileContents(record));
  std::unique_ptr<pc::dos::SafeWriter> map;
  if (!record.MapFileName.empty()) {
    map = Prepare(record.MapFile, record.MapFileName, MapFileContents(record));
  }
  Commit(*tiles, record.TileFileName);
  if (map) {
    Commit(*map, record.MapFileName);
  }
}

}  // namespace quadtone
