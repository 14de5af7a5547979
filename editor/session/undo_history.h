// Undo and redo. A step keeps what it changed of the tiles, the map cells
// and the map's size; the history holds as many of the last steps as fit in
// kHistoryBytes.
#pragma once

#include <cstddef>

#include "shell/editor_state.h"
#include "shell/pc_adapter.h"

namespace mozaiq {

inline constexpr std::size_t kHistoryBytes = std::size_t{32} << 20;

// The history starts empty from the tiles and the map as they are now.
void StartHistory(EditorState& state);

// Ends a step: what changed since the last one becomes a step, which clears
// what could be redone. False when nothing changed.
bool RecordStep(EditorState& state);

// Takes the last step back, or does again the last one taken back, and
// shows the tiles and the map as they then are. False when there is none.
bool UndoLastStep(EditorState& state, PcAdapter& pc);
bool RedoNextStep(EditorState& state, PcAdapter& pc);

}  // namespace mozaiq
