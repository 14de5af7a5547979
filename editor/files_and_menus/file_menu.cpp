/*
 * Defines the file menu as two constant tables and passes them to the shared menu loop. The lines
 * are only what is drawn; the key table decides what runs, so a new entry needs a change in both.
 */
#include "files_and_menus/file_menu.h"

#include <array>

#include "files_and_menus/file_directory.h"
#include "files_and_menus/file_menu_dialogs.h"
#include "files_and_menus/menu.h"

namespace mozaiq {
namespace {

constexpr std::array<MenuLine, 8> kFileMenuLines = {{
    {2, "1. Load Tile Binary"},
    {4, "2. Save Tile Binary"},
    {6, "3. Save Tile TASM69"},
    {8, "4. File Directory"},
    {10, "5. Load Map Binary"},
    {12, "6. Save Map Binary"},
    {14, "7. Save Map TASM69"},
    {16, "E)xit"},
}};

// The tile binary dialogs with the SelectedTileMode of their key.
template <int Mode, void (*Dialog)(EditorState&, PcAdapter&)>
void WithTileMode(EditorState& state, PcAdapter& pc) {
  // The load and save dialogs read this mode to choose their tile range, so it is set first.
  state.SelectedTileMode = Mode;
  Dialog(state, pc);
}

// The keys "!" and "@" have no line of their own; they select mode 1 of "1" and "2".
constexpr std::array<MenuKey, 9> kFileMenuKeys = {{
    {"1", WithTileMode<0, TileLoadDialog>},
    {"!", WithTileMode<1, TileLoadDialog>},
    {"2", WithTileMode<0, TileSaveDialog>},
    {"@", WithTileMode<1, TileSaveDialog>},
    {"3", TileAsmDialog},
    {"4", FileDirectoryDialog},
    {"5", MapLoadDialog},
    {"6", MapSaveDialog},
    {"7", MapAsmDialog},
}};

}  // namespace

void FileMenu(EditorState& state, PcAdapter& pc) {
  RunMenu(state, pc, kFileMenuLines, kFileMenuKeys);
}

}  // namespace mozaiq
