// What both menus share: the panel over the map view they draw on, their
// loop and the input field of their dialogs.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "shell/editor_state.h"
#include "shell/pc_adapter.h"

namespace mozaiq {

// Text row and column of the panel's first full cell.
inline constexpr int MenuRow = 2;
inline constexpr int MenuColumn = 20;
inline constexpr int kMenuColour = 7;    // menu lines, dialog titles and labels
inline constexpr int kFieldColour = 15;  // input fields and the messages after them

// Paints the map view's cell area with index 0, one line per pixel row.
void ClearPanel(PcAdapter& pc);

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
// its dialog, which is one step of the undo history; the menu is then drawn
// again. Other keys are ignored. "e", Esc and Enter leave with
// RefreshTileView and RedrawMapView.
void RunMenu(EditorState& state, PcAdapter& pc, std::span<const MenuLine> lines,
             std::span<const MenuKey> keys);

}  // namespace mozaiq
