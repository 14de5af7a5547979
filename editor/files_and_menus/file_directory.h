// Key "4" of the file menu: the files of the current folder, listed in the
// panel a page at a time.
#pragma once

#include <cstdint>
#include <string>

#include "shell/editor_state.h"
#include "shell/pc_adapter.h"

namespace mozaiq {

// The title, then one line per file or folder: its name and its size (or
// "<DIR>"), sorted by name. Any key shows the next page; after the last page
// the menu comes back.
void FileDirectoryDialog(EditorState& state, PcAdapter& pc);

// A file size in the six cells of a listing line: six digits, or above
// 999999 five digits of kilobytes ("K"), megabytes ("M") or gigabytes ("G"),
// rounded up.
std::string SizeText(std::uintmax_t size);

}  // namespace mozaiq
