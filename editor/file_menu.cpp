/*
 * Runs a keyboard menu on the map view's area, driven by two tables: the lines to draw and the
 * dialog of each key. RunMenu owns the screen for the whole visit: it hides the overlays,
 * alternates between menu and dialog, and restores the tile and map views on the way out. Dialogs
 * therefore start on a cleared panel and need not tidy up after themselves.
 */
#include "file_menu.h"

#include <algorithm>
#include <array>

#include "file_directory.h"
#include "file_menu_dialogs.h"
#include "map_view.h"
#include "overlays.h"
#include "pc/dos_file.h"
#include "pc/keys.h"
#include "screen_layout.h"
#include "text_field.h"
#include "tile_set.h"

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

// Tested before the key table, so an entry for one of these keys would never run.
bool LeavesMenu(std::string_view key) {
  return key == "e" || key == pc::keys::kEsc || key == pc::keys::kEnter;
}

void DrawMenu(PcAdapter& pc, std::span<const MenuLine> lines) {
  ClearPanel(pc);
  // Set on every draw, because a dialog's input field leaves colour 15 behind.
  pc.SetTextColour(kMenuColour);
  for (const MenuLine& line : lines) {
    pc.PrintText(line.row, MenuColumn, line.text);
  }
}

// The tile binary dialogs with the SelectedTileMode of their key.
template <int Mode, void (*Dialog)(EditorState&, PcAdapter&)>
void WithTileMode(EditorState& state, PcAdapter& pc) {
  // Must precede the dialog, which takes no mode argument; the value stays in the state
  // afterwards.
  state.SelectedTileMode = Mode;
  Dialog(state, pc);
}

// "!" and "@" run the dialogs of "1" and "2" with mode 1, and no menu line mentions them.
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

void ClearPanel(PcAdapter& pc) {
  for (int y = kMapViewY; y <= kMapViewBottom; ++y) {
    pc.Line(kMapViewX, y, kMapViewRight, y, 0);
  }
}

bool FileExists(std::string_view name) {
  pc::dos::InputFile file(name);
  // Opening alone is not enough: an empty file fails the one-byte read and counts as absent.
  return file.IsOpen() && file.ReadByte() >= 0;
}

std::string AskField(PcAdapter& pc, int row, int column, int width) {
  std::string text(static_cast<std::size_t>(width), ' ');
  EditField(pc, row, column, text, kFieldColour, "", 6, 1, kCaseUpper);
  return text;
}

void RunMenu(EditorState& state, PcAdapter& pc, std::span<const MenuLine> lines,
             std::span<const MenuKey> keys) {
  HideOverlays(state, pc);
  DrawMenu(pc, lines);
  for (;;) {
    const std::string key = PollKey(pc);
    if (LeavesMenu(key)) {
      break;
    }
    const auto entry = std::ranges::find(keys, key, &MenuKey::key);
    if (entry != keys.end()) {
      ClearPanel(pc);
      entry->dialog(state, pc);
      DrawMenu(pc, lines);
    }
  }
  RefreshTileView(state, pc);
  RedrawMapView(state, pc);
}

void FileMenu(EditorState& state, PcAdapter& pc) {
  RunMenu(state, pc, kFileMenuLines, kFileMenuKeys);
}

}  // namespace mozaiq
