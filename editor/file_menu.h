// The file menu over the map view, and what both menus share: the panel they
// draw on, their loop, their input field and the existence test of the file
// dialogs.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "editor_state.h"
#include "pc_adapter.h"

namespace mozaiq {

// Text row and column of the panel's first full cell.
inline constexpr int MenuRow = 2;
inline constexpr int MenuColumn = 20;
inline constexpr int kMenuColour = 7;    // menu lines, dialog titles and labels
inline constexpr int kFieldColour = 15;  // input fields and the messages after them

// Key "f" of the main loop. Returns when the user leaves the menu with "e",
// Esc or Enter, after the editing screen was redrawn.
void FileMenu(EditorState& state, PcAdapter& pc);

// Paints the map view's cell area with index 0, one line per pixel row.
void ClearPanel(PcAdapter& pc);

// The file can be opened for reading and holds at least one byte.
bool FileExists(std::string_view name);

// The input of every menu dialog: a field of `width` blanks at (row, column)
// in colour 15, letters turned to upper case, no end when full. Returns the
// edited text; colour 15 stays the text colour.
std::string AskField(PcAdapter& pc, int row, int column, int width);

struct MenuLine {
  int row;
  std::string_view text;
};

// A key of a menu and the dialog it runs.
struct MenuKey {
  std::string_view key;
  void (*dialog)(EditorState&, PcAdapter&);
};

// A menu loop shared by both menus: hides the overlays, draws the lines in
// colour 7 and polls the keyboard. A key of `keys` clears the panel and runs
// its dialog; the menu is then drawn again. Other keys are ignored. "e", Esc
// and Enter leave with RefreshTileView and RedrawMapView.
void RunMenu(EditorState& state, PcAdapter& pc, std::span<const MenuLine> lines,
             std::span<const MenuKey> keys);

}  // namespace mozaiq
