// What the work was when last loaded or saved, whether it differs from
// that now, and the window title that says so.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "shell/editor_state.h"
#include "shell/pc_adapter.h"

namespace mozaiq {

// Everything as it is now counts as saved.
void MarkAllSaved(EditorState& state);
// Nothing of the tiles, or of the map, counts as saved until it is loaded
// or saved.
void MarkTilesUnsaved(EditorState& state);
void MarkMapUnsaved(EditorState& state);

// Tiles first .. first + count - 1 were loaded from, or saved to, the file
// of that name (on disk).
void MarkTilesInFile(EditorState& state, int first, int count, std::string_view name);
// The first `cells` cells of the map were loaded from the file, or the map
// was saved to it (cells: all of them).
inline constexpr std::size_t kWholeMap = static_cast<std::size_t>(-1);
void MarkMapInFile(EditorState& state, std::size_t cells, std::string_view name);

bool TilesUnsaved(const EditorState& state);
bool MapUnsaved(const EditorState& state);
bool HasUnsavedWork(const EditorState& state);

// "MOZAIQ", the files last loaded or saved, and " *" while work is unsaved.
std::string WindowTitle(const EditorState& state);
// Shows it when it changed.
void ShowWindowTitle(EditorState& state, PcAdapter& pc);

}  // namespace mozaiq
