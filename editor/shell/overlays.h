// The two overlays drawn over the editing screen, the pointer and the
// selection box, each with the saved screen block under it.
#pragma once

#include "shell/editor_state.h"
#include "shell/pc_adapter.h"

namespace mozaiq {

// Puts the saved pointer background back, then the saved box background.
// Every operation that reads or changes tile set, canvas or map view pixels
// starts with it.
void HideOverlays(EditorState& state, PcAdapter& pc);

// Saves the 10x10 block at the pointer position.
void SavePointerBackground(EditorState& state, PcAdapter& pc);
// Saves the block at the pointer position and ORs the sprite in.
void ShowPointer(EditorState& state, PcAdapter& pc);
// Puts only the pointer background back.
void HidePointer(EditorState& state, PcAdapter& pc);
// Moves the pointer image to (x, y); the selection box is not touched.
void MovePointer(EditorState& state, PcAdapter& pc, int x, int y);

// Saves the 10x10 block the box around the selected tile covers and
// remembers where it is.
void SaveBoxBackground(EditorState& state, PcAdapter& pc);
// Draws the box outline around the selected tile.
void DrawSelectionBox(EditorState& state, PcAdapter& pc);

}  // namespace mozaiq
