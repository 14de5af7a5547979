/*
 * Turns bytes into assembler text and saves it through a SafeWriter. Both savers first build the
 * same bytes as their binary formats, then share one path: format everything in memory, write it
 * once, commit. The per-byte text comes from a table built on first use and kept from then on.
 */
#include "asm_source.h"

#include <array>
#include <string_view>

#include "map_file.h"
#include "pc/dos_file.h"
#include "tile_file.h"

namespace mozaiq {
namespace {

// ",$" and the value's digits, for every byte value.
struct DbValueTable {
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

// Write's own outcome is not looked at here; the answer is Commit's, so it has to come last.
bool WriteDbLines(pc::dos::SafeWriter& file, std::span<const std::uint8_t> bytes) {
  file.Write(DbLines(bytes));
  return file.Commit();
}

}  // namespace

std::string DbLines(std::span<const std::uint8_t> bytes) {
  const DbValueTable& values = DbValues();
  std::string text;
  const std::size_t lines = (bytes.size() + kValuesPerDbLine - 1) / kValuesPerDbLine;
  // An upper bound: a line of twelve two-digit values takes 53 characters, 12 * 4 + 5, and shorter
  // values take less.
  text.reserve(bytes.size() * 4 + lines * 5);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto& value = values.text[bytes[i]];
    const std::size_t length = values.length[bytes[i]];
    if (i % kValuesPerDbLine == 0) {
      text.append(".DB ");
      // Skips the stored comma, so the bytes 5 and 160 give ".DB $5,$A0".
      text.append(value.data() + 1, length - 1);
    } else {
      text.append(value.data(), length);
    }
    // The second test ends a last line that is not full; empty input never gets here and gives
    // empty text.
    if (i % kValuesPerDbLine == kValuesPerDbLine - 1 || i + 1 == bytes.size()) {
      text.append("\r\n");
    }
  }
  return text;
}

bool SaveTilesAsm(const EditorState& state, pc::dos::SafeWriter& file) {
  return WriteDbLines(file, TileFileBytes(state, kTileCount));
}

bool SaveMapAsm(const EditorState& state, pc::dos::SafeWriter& file) {
  return WriteDbLines(file, MapFileBytes(state));
}

}  // namespace mozaiq
