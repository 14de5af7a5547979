/*
 * Formats bytes as assembler lines and saves them for the tile set and the map. DbLines fills a
 * buffer of the largest possible size through a moving pointer, using ready-made text for each
 * byte value, and trims the buffer at the end. The two savers differ only in where their bytes
 * come from.
 */
#include "files_and_menus/asm_source.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "files_and_menus/map_file.h"
#include "files_and_menus/tile_file.h"
#include "pc/dos_file.h"

namespace mozaiq {
namespace {

// ",$" and the value's digits, for every byte value.
struct DbValueTable {
  // All entries are four characters wide; values below 16 leave the last one zero and have length
  // 3.
  std::array<std::array<char, 4>, 256> text{};
  std::array<std::uint8_t, 256> length{};

  DbValueTable() {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    for (int v = 0; v < 256; ++v) {
      auto& t = text[v];
      t[0] = ',';
      t[1] = '$';
      if (v < 16) {
        t[2] = kDigits[v];
        length[v] = 3;
      } else {
        t[2] = kDigits[v >> 4];
        t[3] = kDigits[v & 15];
        length[v] = 4;
      }
    }
  }
};

const DbValueTable& DbValues() {
  static const DbValueTable table;
  return table;
}

bool WriteDbLines(pc::dos::SafeWriter& file, std::span<const std::uint8_t> bytes) {
  file.Write(DbLines(bytes));
  return file.Commit();
}

}  // namespace

std::string DbLines(std::span<const std::uint8_t> bytes) {
  const DbValueTable& values = DbValues();
  const std::size_t lines = (bytes.size() + kValuesPerDbLine - 1) / kValuesPerDbLine;
  // At most ",$XX" a value, and ".DB" and CR LF a line.
  std::string text(bytes.size() * 4 + lines * 5, '\0');
  char* out = text.data();
  for (std::size_t start = 0; start < bytes.size(); start += kValuesPerDbLine) {
    const std::size_t end = std::min(bytes.size(), start + kValuesPerDbLine);
    std::memcpy(out, ".DB", 3);
    out += 3;
    char* firstValue = out;
    for (std::size_t i = start; i < end; ++i) {
      // Copies a fixed four characters but advances by the real length, so the spare zero of a
      // short value is overwritten by the next value or by CR LF. The four characters reserved per
      // value keep this inside the buffer.
      std::memcpy(out, values.text[bytes[i]].data(), 4);
      out += values.length[bytes[i]];
    }
    *firstValue = ' ';  // the line's first "," is the blank after ".DB"
    std::memcpy(out, "\r\n", 2);
    out += 2;
  }
  // The bytes 5 and 160 reserve 13 characters but use 12, as ".DB $5,$A0" and CR LF.
  text.resize(static_cast<std::size_t>(out - text.data()));
  return text;
}

bool SaveTilesAsm(const EditorState& state, pc::dos::SafeWriter& file) {
  return WriteDbLines(file, TileFileBytes(state, kTileCount));
}

bool SaveMapAsm(const EditorState& state, pc::dos::SafeWriter& file) {
  return WriteDbLines(file, MapFileBytes(state));
}

}  // namespace mozaiq
