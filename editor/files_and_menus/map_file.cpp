#include "files_and_menus/map_file.h"

#include <algorithm>
#include <span>

#include "pc/dos_file.h"

namespace mozaiq {
namespace {

std::size_t MapCellCount(const EditorState& state) {
  if (state.MapWidth <= 0 || state.MapHeight <= 0) {
    return 0;
  }
  // Multiplies in 64 bits, since a product such as 70000 * 70000 would overflow a 32-bit int.
  return static_cast<std::size_t>(std::int64_t{state.MapWidth} * state.MapHeight);
}

}  // namespace

std::vector<std::uint8_t> MapFileBytes(const EditorState& state) {
  const std::size_t count = MapCellCount(state);
  // Cells beyond the stored ones are saved as zero.
  std::vector<std::uint8_t> bytes(count, 0);
  const std::size_t stored = std::min(count, state.MapCells.size());
  std::copy_n(state.MapCells.begin(), stored, bytes.begin());
  return bytes;
}

std::size_t LoadMap(EditorState& state, pc::dos::InputFile& file) {
  std::size_t read = 0;
  if (file.IsOpen()) {
    const std::size_t stored = std::min(MapCellCount(state), state.MapCells.size());
    read = file.Read(std::span(state.MapCells).first(stored));
  }
  file = pc::dos::InputFile();
  return read;
}

bool SaveMap(const EditorState& state, pc::dos::SafeWriter& file) {
  file.Write(std::span<const std::uint8_t>(MapFileBytes(state)));
  return file.Commit();
}

}  // namespace mozaiq
