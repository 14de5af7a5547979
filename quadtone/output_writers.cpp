#include "output_writers.h"

#include <array>
#include <span>
#include <vector>

#include "io_failure.h"

namespace quadtone {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The bytes of one data line: a tile, or a row of the map.
using DataRow = std::span<const std::uint8_t>;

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
void AppendValues(std::string& out, std::string_view prefix, DataRow row) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (i > 0) {
      out += ',';
    }
    AppendHex(out, prefix, row[i]);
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

// What tells the tile file from the map file in the text formats.
struct FileKind {
  std::string_view label;  // after the file name in the assembler label line
  std::string_view c_comment_open, c_comment_close, c_array;
};

constexpr FileKind kTileFile{"_TileData:", "/* ", "*/ ", "unsigned char tiledata[] = {"};
constexpr FileKind kMapFile{"_TileMap:", "/*", "*/", "unsigned char tilemap[] = {"};

void AppendCHeader(std::string& out, const RunRecord& record, const FileKind& kind) {
  AppendLine(out, kind.c_comment_open);
  AppendLine(out, " " + std::string(kBanner));
  AppendLine(out, "");
  AppendLine(out, " Original PCX File : \"" + record.SourceName + "\"");
  AppendLine(out, "");
  AppendLine(out, " Number of Tiles   : " + std::to_string(record.TileCount));
  AppendLine(out, " TileMap Size      : " + GridSize(record));
  AppendLine(out, kind.c_comment_close);
  AppendLine(out, "");
  AppendLine(out, kind.c_array);
}

std::string_view Directive(OutputFormat format) {
  return format == OutputFormat::Rgbds ? " db " : ".db ";
}

// `lines` data lines, row_of(line) the bytes of each, in the text formats.
template <typename RowOf>
void AppendDataLines(std::string& out, OutputFormat format, int lines, RowOf row_of) {
  for (int line = 0; line < lines; ++line) {
    if (format == OutputFormat::Gbdk) {
      AppendValues(out, "0x", row_of(line));
      out += line + 1 < lines ? "," : "};";
    } else {
      out += Directive(format);
      AppendValues(out, "$", row_of(line));
    }
    out += kLineEnd;
  }
}

// `lines` rows of bytes, row_of(line) each, in record.OutputFormat, after
// the header of that format for `kind`; `name` is the upper-cased file name
// of the label.
template <typename RowOf>
std::string FileContents(const RunRecord& record, const FileKind& kind, const std::string& name,
                         int lines, RowOf row_of) {
  std::string out;
  switch (record.OutputFormat) {
    case OutputFormat::Binary:
      for (int line = 0; line < lines; ++line) {
        const DataRow row = row_of(line);
        out.append(row.begin(), row.end());
      }
      return out;
    case OutputFormat::Gbdk:
      AppendCHeader(out, record, kind);
      break;
    default:
      AppendAssemblerHeader(out, record, name + std::string(kind.label));
      break;
  }
  AppendDataLines(out, record.OutputFormat, lines, row_of);
  return out;
}

// A failed open or commit ends the run, naming the file as typed.
void Check(const pc::dos::SafeWriter& writer, const std::string& file) {
  if (!writer.Ok()) {
    throw IoFailure(file, "cannot write: " + writer.Error());
  }
}

}  // namespace

std::string TileFileContents(const RunRecord& record) {
  return FileContents(record, kTileFile, record.TileFileName, record.TileCount, [&](int tile) {
    return DataRow(record.TileData[static_cast<std::size_t>(tile)]);
  });
}

std::string MapFileContents(const RunRecord& record) {
  std::array<std::uint8_t, kMaxMapColumns> cells{};
  return FileContents(record, kMapFile, record.MapFileName, record.MapRows, [&](int row) {
    for (std::size_t column = 0; column < record.MapColumns; ++column) {
      cells[column] = record.TileMap[column][static_cast<std::size_t>(row)];
    }
    return DataRow(cells.data(), record.MapColumns);
  });
}

// Made again from the picture in a moment, the files are not flushed to
// disk one by one.
OutputFiles::OutputFiles(const RunRecord& record)
    : record_(record), tiles_(record.TileFile, pc::dos::Durability::kAtomic) {
  Check(tiles_, record.TileFile);
  if (!record.MapFileName.empty()) {
    map_.emplace(record.MapFile, pc::dos::Durability::kAtomic);
    Check(*map_, record.MapFile);
  }
}

void OutputFiles::Write() {
  tiles_.Write(TileFileContents(record_));
  std::vector<pc::dos::SafeWriter*> writers{&tiles_};
  if (map_) {
    map_->Write(MapFileContents(record_));
    writers.push_back(&*map_);
  }
  if (!pc::dos::CommitTogether(writers)) {
    Check(tiles_, record_.TileFile);
    if (map_) {
      Check(*map_, record_.MapFile);
    }
  }
}

}  // namespace quadtone
