#include "files_and_menus/menu.h"

#include <algorithm>

#include "files_and_menus/text_field.h"
#include "pc/keys.h"
#include "session/saved_work.h"
#include "session/undo_history.h"
#include "shell/overlays.h"
#include "shell/screen_layout.h"
#include "tiles_and_map/map_view.h"
#include "tiles_and_map/tile_set.h"

namespace mozaiq {
namespace {

bool LeavesMenu(std::string_view key) {
  return key == "e" || key == pc::keys::kEsc || key == pc::keys::kEnter;
}

void DrawMenu(PcAdapter& pc, std::span<const MenuLine> lines) {
  ClearPanel(pc);
  pc.SetTextColour(kMenuColour);
  for (const MenuLine& line : lines) {
    pc.PrintText(line.row, MenuColumn, line.text);
  }
}

}  // namespace

void ClearPanel(PcAdapter& pc) {
  for (int y = kMapViewY; y <= kMapViewBottom; ++y) {
    pc.Line(kMapViewX, y, kMapViewRight, y, 0);
  }
}

std::string AskField(PcAdapter& pc, int row, int column, int width) {
  std::string text(static_cast<std::size_t>(width), ' ');
  // The return value is dropped: Esc and Enter both hand back the text as edited.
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
      RecordStep(state);
      ShowWindowTitle(state, pc);
      DrawMenu(pc, lines);
    }
  }
  RefreshTileView(state, pc);
  RedrawMapView(state, pc);
}

}  // namespace mozaiq
