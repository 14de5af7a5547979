#include "file_menu.h"

#include <array>

#include "file_menu_dialogs.h"
#include "map_view.h"
#include "overlays.h"
#include "pc/dos_file.h"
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

bool LeavesMenu(std::string_view key) {
  return key == "e" || key == "\x1b" || key == "\r";
}

void DrawMenu(PcAdapter& pc, std::span<const MenuLine> lines) {
  ClearPanel(pc);
  pc.SetTextColour(kMenuColour);
  for (const MenuLine& line : lines) {
    pc.PrintText(line.row, MenuColumn, line.text);
  }
}

bool RunFileDialog(EditorState& state, PcAdapter& pc, std::string_view key) {
  const auto tileKey = [&](int mode, void (*dialog)(EditorState&, PcAdapter&)) {
    state.SelectedTileMode = mode;
    ClearPanel(pc);
    dialog(state, pc);
    return true;
  };
  const auto dialogKey = [&](void (*dialog)(EditorState&, PcAdapter&)) {
    ClearPanel(pc);
    dialog(state, pc);
    return true;
  };
  if (key == "1") {
    return tileKey(0, TileLoadDialog);
  }
  if (key == "!") {
    return tileKey(1, TileLoadDialog);
  }
  if (key == "2") {
    return tileKey(0, TileSaveDialog);
  }
  if (key == "@") {
    return tileKey(1, TileSaveDialog);
  }
  if (key == "3") {
    return dialogKey(TileAsmDialog);
  }
  if (key == "5") {
    return dialogKey(MapLoadDialog);
  }
  if (key == "6") {
    return dialogKey(MapSaveDialog);
  }
  if (key == "7") {
    return dialogKey(MapAsmDialog);
  }
  return false;
}

}  // namespace

void ClearPanel(PcAdapter& pc) {
  for (int y = kMapViewY; y <= kMapViewBottom; ++y) {
    pc.Line(kMapViewX, y, kMapViewRight, y, 0);
  }
}

bool FileExists(std::string_view name) {
  pc::dos::InputFile file(name);
  return file.IsOpen() && file.ReadByte() >= 0;
}

void RunMenu(EditorState& state, PcAdapter& pc, std::span<const MenuLine> lines,
             const std::function<bool(std::string_view key)>& act) {
  HideOverlays(state, pc);
  DrawMenu(pc, lines);
  for (;;) {
    const std::string key = PollKey(pc);
    if (LeavesMenu(key)) {
      break;
    }
    if (act(key)) {
      DrawMenu(pc, lines);
    }
  }
  RefreshTileView(state, pc);
  RedrawMapView(state, pc);
}

void FileMenu(EditorState& state, PcAdapter& pc) {
  RunMenu(state, pc, kFileMenuLines,
          [&](std::string_view key) { return RunFileDialog(state, pc, key); });
}

}  // namespace mozaiq
