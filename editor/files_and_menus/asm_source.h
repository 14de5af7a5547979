// Assembler source of the tile set and the map: ".DB " lines of twelve
// "$"-prefixed upper-case hexadecimal values without leading zeros,
// separated by "," and ended by CR LF; nothing else in the file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "shell/editor_state.h"

namespace pc::dos {
class SafeWriter;
}  // namespace pc::dos

namespace mozaiq {

inline constexpr int kValuesPerDbLine = 12;

// The ".DB " lines holding bytes, the last line with the remaining values.
std::string DbLines(std::span<const std::uint8_t> bytes);

// The whole tile set as in a whole-set tile binary file, as ".DB " lines.
// False when the file could not be written whole.
bool SaveTilesAsm(const EditorState& state, pc::dos::SafeWriter& file);

// The map cells as in a map binary file, as ".DB " lines.
bool SaveMapAsm(const EditorState& state, pc::dos::SafeWriter& file);

}  // namespace mozaiq
