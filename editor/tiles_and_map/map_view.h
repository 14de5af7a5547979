// The map as cells, the 20x18 map view, the status panel and the hover
// readout.
#pragma once

#include <cstdint>

#include "shell/editor_state.h"
#include "shell/pc_adapter.h"

namespace mozaiq {

// MapWidth x MapHeight.
std::int64_t MapSize(const EditorState& state);
// Whether MapCells holds a cell at the position.
bool InMapCells(const EditorState& state, std::int64_t position);
// The cell at a position of MapCells; 0 past its end.
std::uint8_t MapCellAt(const EditorState& state, std::int64_t position);
// Writes a cell; positions past the end of MapCells are ignored.
void SetMapCell(EditorState& state, std::int64_t position, std::uint8_t tile);

// The map cell under a pointer at (x, y) in the map view.
struct PointerCell {
  std::int64_t column = 0;
  std::int64_t row = 0;
  std::int64_t position = 0;  // row x MapWidth + column
  bool inside_map = false;
};
PointerCell PointerCellAt(const EditorState& state, int x, int y);

// The view cells, its frame and the status panel.
void RedrawMapView(EditorState& state, PcAdapter& pc);

// Main loop step 7: the map column and row under the pointer.
void UpdateHoverReadout(EditorState& state, PcAdapter& pc);

}  // namespace mozaiq
