// The six dialogs of the file menu: each asks for a file name, checks the
// file and runs one transfer.
#pragma once

#include <optional>
#include <string_view>

#include "pc/dos_file.h"
#include "shell/editor_state.h"
#include "shell/pc_adapter.h"

namespace mozaiq {

// The file a load reads: a regular file of at least one byte, opened only
// once the file system says so, so a FIFO is never waited for. Nothing,
// after the reason on standard error, for any other name.
std::optional<pc::dos::InputFile> OpenFileToLoad(std::string_view name);

// Tile binary file from tile 0, or from the selected tile (SelectedTileMode).
void TileLoadDialog(EditorState& state, PcAdapter& pc);
// Tile binary file of the whole set, or up to the selected tile.
void TileSaveDialog(EditorState& state, PcAdapter& pc);
void TileAsmDialog(EditorState& state, PcAdapter& pc);
void MapLoadDialog(EditorState& state, PcAdapter& pc);
void MapSaveDialog(EditorState& state, PcAdapter& pc);
void MapAsmDialog(EditorState& state, PcAdapter& pc);

}  // namespace mozaiq
