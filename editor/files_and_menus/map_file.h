// Map binary file: one byte per map cell, the tile number, row by row, no
// header. A file is read back with the map's width and height at that time.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/editor_state.h"

namespace pc::dos {
class InputFile;
class SafeWriter;
}  // namespace pc::dos

namespace mozaiq {

// The first MapWidth x MapHeight cells (none when either is not above 0);
// cells beyond the end of MapCells read as 0.
std::vector<std::uint8_t> MapFileBytes(const EditorState& state);

// Reads the open file into the first cells of the map and closes it; the
// cells after the file's last byte keep their values, and cells beyond the
// end of MapCells ignore their bytes. Returns the number of cells read.
std::size_t LoadMap(EditorState& state, pc::dos::InputFile& file);

// Writes the map cells and completes the file. False when the file could not
// be written whole; the old file, if any, is then intact.
bool SaveMap(const EditorState& state, pc::dos::SafeWriter& file);

}  // namespace mozaiq
