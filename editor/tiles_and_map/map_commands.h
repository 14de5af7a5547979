// Commands that change the map.
#pragma once

#include "shell/editor_state.h"
#include "shell/pc_adapter.h"

namespace mozaiq {

// Mouse presses in the map view, at (x, y).
void PlaceTile(EditorState& state, PcAdapter& pc, int x, int y);
void PickTile(EditorState& state, PcAdapter& pc, int x, int y);

void FillMap(EditorState& state, PcAdapter& pc);

// Adds delta (-255..255, maybe with a fraction) to every map cell, rounded
// half to even, wrapping by 255. Does not redraw.
void AddCoreValue(EditorState& state, double delta);

// Keys, each at the pointer cell.
void RebaseMap(EditorState& state, PcAdapter& pc);
void ReplaceTile(EditorState& state, PcAdapter& pc);
void DeleteCell(EditorState& state, PcAdapter& pc);
void InsertCell(EditorState& state, PcAdapter& pc);
void TypeIntoMap(EditorState& state, PcAdapter& pc);
void InsertColumn(EditorState& state, PcAdapter& pc);
void DeleteColumn(EditorState& state, PcAdapter& pc);

}  // namespace mozaiq
