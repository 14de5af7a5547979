/*
 * Copies map cells to and from a plain byte buffer and moves that buffer through the DOS file
 * classes. MapCellCount sizes both directions, and each copy is cut to the cells held, so MapCells
 * is neither overrun nor resized.
 */
#include "map_file.h"

#include <algorithm>

#include "pc/dos_file.h"

namespace mozaiq {

std::int64_t MapCellCount(const EditorState& state) {
  // Tested one by one, as -2 x -3 would otherwise count as 6 cells.
  if (state.MapWidth <= 0 || state.MapHeight <= 0) {
    return 0;
  }
  return std::int64_t{state.MapWidth} * state.MapHeight;
}

std::vector<std::uint8_t> MapFileBytes(const EditorState& state) {
  const auto count = static_cast<std::size_t>(MapCellCount(state));
  std::vector<std::uint8_t> bytes(count, 0);
  const std::size_t stored = std::min(count, state.MapCells.size());
  std::copy_n(state.MapCells.begin(), stored, bytes.begin());
  return bytes;
}

void ApplyMapFileBytes(EditorState& state, std::span<const std::uint8_t> bytes) {
  const std::size_t count = std::min(
      {bytes.size(), static_cast<std::size_t>(MapCellCount(state)), state.MapCells.size()});
  std::copy_n(bytes.begin(), count, state.MapCells.begin());
}

void LoadMap(EditorState& state, pc::dos::InputFile& file) {
  if (file.IsOpen()) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(MapCellCount(state)));
    // Cut to the bytes read, so a short file does not clear the cells after its end.
    bytes.resize(file.Read(bytes));
    ApplyMapFileBytes(state, bytes);
  }
  file = pc::dos::InputFile();
}

bool SaveMap(const EditorState& state, pc::dos::SafeWriter& file) {
  file.Write(std::span<const std::uint8_t>(MapFileBytes(state)));
  return file.Commit();
}

}  // namespace mozaiq
