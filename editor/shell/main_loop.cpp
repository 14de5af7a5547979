#include "shell/main_loop.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "files_and_menus/file_menu.h"
#include "files_and_menus/map_menu.h"
#include "pc/keys.h"
#include "session/saved_work.h"
#include "session/undo_history.h"
#include "shell/mouse.h"
#include "shell/overlays.h"
#include "shell/screen_layout.h"
#include "tiles_and_map/canvas.h"
#include "tiles_and_map/map_commands.h"
#include "tiles_and_map/map_view.h"
#include "tiles_and_map/tile_set.h"
#include "tiles_and_map/tile_transforms.h"

namespace mozaiq {

namespace {

namespace keys = pc::keys;

// The count runs from 0 to 2999; the selection box is hidden below 1500 and shown from there on.
constexpr int kBlinkShown = 1500;
constexpr int kBlinkPeriod = 3000;
// In a window the blink counts time: three counts a millisecond, so one
// period lasts a second.
constexpr std::uint64_t kBlinkCountsPerMs = 3;

void BlinkUpdate(EditorState& state, PcAdapter& pc) {
  // The old overlays must come off first, or their pixels would be saved as background. The
  // pointer goes on last, so its saved block includes any box lines under it.
  HideOverlays(state, pc);
  if (state.BlinkCounter >= kBlinkShown) {
    DrawSelectionBox(state, pc);
  }
  ShowPointer(state, pc);
}

int BlinkStep(EditorState& state, PcAdapter& pc) {
  if (pc.Scripted()) {
    return 1;
  }
  const std::uint64_t now = pc.Milliseconds();
  // If the clock reads earlier than last time, min makes the difference 0 instead of letting the
  // unsigned subtraction wrap.
  const std::uint64_t elapsed = now - std::min(now, state.BlinkClock);
  state.BlinkClock = now;
  // 16 ms gives 48 counts. A pass within the same millisecond still counts 1, and a pause of 2
  // seconds is cut from 6000 to one period, which also keeps the value within int.
  return static_cast<int>(std::clamp<std::uint64_t>(elapsed * kBlinkCountsPerMs, 1, kBlinkPeriod));
}

// When the blink count next reaches an update, counting time from the last
// count.
std::uint64_t NextBlinkAt(const EditorState& state) {
  const int target = state.BlinkCounter < kBlinkShown ? kBlinkShown : kBlinkPeriod;
  const std::uint64_t counts = static_cast<std::uint64_t>(target - state.BlinkCounter);
  return state.BlinkClock + (counts + kBlinkCountsPerMs - 1) / kBlinkCountsPerMs;
}

void CountBlink(EditorState& state, PcAdapter& pc) {
  // The old count shows whether this step crosses the half-way mark, so the box is drawn once:
  // 1480 plus 48 redraws, the next step from 1528 does not.
  const int before = state.BlinkCounter;
  state.BlinkCounter += BlinkStep(state, pc);
  if (state.BlinkCounter >= kBlinkPeriod) {
    // Any excess over the period is dropped, and the new period starts with the box hidden.
    state.BlinkCounter = 0;
    BlinkUpdate(state, pc);
  } else if (before < kBlinkShown && state.BlinkCounter >= kBlinkShown) {
    BlinkUpdate(state, pc);
  }
}

void SetScroll(EditorState& state, PcAdapter& pc, std::int32_t x, std::int32_t y) {
  // The position is not limited here: scrolling left or up from 0 gives negative values.
  state.MapScrollX = x;
  state.MapScrollY = y;
  RedrawMapView(state, pc);
}

void ChangeSelectedTile(EditorState& state, PcAdapter& pc, int delta) {
  state.SelectedTile += delta;
  state.LastMapIndex = kNoMapIndexKeyboard;
  // This still removes the old box although SelectedTile has already changed, because the box
  // position is kept apart in BoxX and BoxY.
  HideOverlays(state, pc);
  RefreshTileView(state, pc);
}

// The actions of the key table that are more than one operation.
void HideSelectionBox(EditorState& state, PcAdapter& pc) {
  state.BlinkCounter = 0;
  BlinkUpdate(state, pc);
}
void MirrorLeftToRight(EditorState& state, PcAdapter& pc) {
  MirrorTile(state, pc, kLeftToRight);
}
void MirrorTopToBottom(EditorState& state, PcAdapter& pc) {
  MirrorTile(state, pc, kTopToBottom);
}
void PasteAndShowMap(EditorState& state, PcAdapter& pc) {
  PasteTile(state, pc);
  RedrawMapView(state, pc);
}
void CutAndShowMap(EditorState& state, PcAdapter& pc) {
  CutTile(state, pc);
  RedrawMapView(state, pc);
}
void NextTile(EditorState& state, PcAdapter& pc) {
  if (state.SelectedTile < 255) {
    ChangeSelectedTile(state, pc, 1);
  }
}
void PreviousTile(EditorState& state, PcAdapter& pc) {
  if (state.SelectedTile > 0) {
    ChangeSelectedTile(state, pc, -1);
  }
}
void ScrollLeft(EditorState& state, PcAdapter& pc) {
  SetScroll(state, pc, state.MapScrollX - 1, state.MapScrollY);
}
void ScrollRight(EditorState& state, PcAdapter& pc) {
  SetScroll(state, pc, state.MapScrollX + 1, state.MapScrollY);
}
void ScrollUp(EditorState& state, PcAdapter& pc) {
  SetScroll(state, pc, state.MapScrollX, state.MapScrollY - 1);
}
void ScrollDown(EditorState& state, PcAdapter& pc) {
  SetScroll(state, pc, state.MapScrollX, state.MapScrollY + 1);
}
void ScrollHome(EditorState& state, PcAdapter& pc) {
  SetScroll(state, pc, 0, 0);
}
void EraseEveryTile(EditorState& state, PcAdapter& pc) {
  HideOverlays(state, pc);
  EraseAllTiles(state, pc);
}
void ShiftUp(EditorState& state, PcAdapter& pc) {
  ShiftTile(state, pc, kShiftUp);
}
void ShiftDown(EditorState& state, PcAdapter& pc) {
  ShiftTile(state, pc, kShiftDown);
}
void ShiftLeft(EditorState& state, PcAdapter& pc) {
  ShiftTile(state, pc, kShiftLeft);
}
void ShiftRight(EditorState& state, PcAdapter& pc) {
  ShiftTile(state, pc, kShiftRight);
}
void ShowLastRows(EditorState& state, PcAdapter& pc) {
  SetScroll(state, pc, state.MapScrollX, state.MapHeight - kMapViewRows);
}
void ShowFirstColumn(EditorState& state, PcAdapter& pc) {
  SetScroll(state, pc, 0, state.MapScrollY);
}
void ShowLastColumns(EditorState& state, PcAdapter& pc) {
  SetScroll(state, pc, state.MapWidth - kMapViewColumns, state.MapScrollY);
}
void PageUp(EditorState& state, PcAdapter& pc) {
  SetScroll(state, pc, state.MapScrollX,
            state.MapScrollY > kMapViewRows ? state.MapScrollY - kMapViewRows : 0);
}
void PageDown(EditorState& state, PcAdapter& pc) {
  SetScroll(state, pc, state.MapScrollX,
            state.MapHeight - 2 * kMapViewRows > state.MapScrollY ? state.MapScrollY + kMapViewRows
                                                                  : state.MapHeight - kMapViewRows);
}
void Undo(EditorState& state, PcAdapter& pc) {
  if (UndoLastStep(state, pc)) {
    ShowWindowTitle(state, pc);
  }
}
void Redo(EditorState& state, PcAdapter& pc) {
  if (RedoNextStep(state, pc)) {
    ShowWindowTitle(state, pc);
  }
}

using KeyAction = void (*)(EditorState&, PcAdapter&);

struct KeyRow {
  std::string_view key;
  KeyAction action;  // none: the key ends the editor
};

// The key table, tested in this order; every row whose key matches runs.
// Made on first use: its keys name strings made when the program starts.
std::span<const KeyRow> KeyTable() {
  static const KeyRow table[] = {
      {"h", HideSelectionBox},
      {"a", InsertColumn},
      {"A", DeleteColumn},
      {"X", MirrorLeftToRight},
      // "R" has two rows: it rotates the tile here and replaces the pointer
      // cell's tile in the map further down.
      {"R", RotateTile},
      {"Y", MirrorTopToBottom},
      {"c", CopyTile},
      {"v", PasteAndShowMap},
      {"x", CutAndShowMap},
      {"=", NextTile},
      {"-", PreviousTile},
      {keys::kEsc, nullptr},
      {"f", FileMenu},
      {"F", FillMap},
      {"4", ScrollLeft},
      {"6", ScrollRight},
      {"8", ScrollUp},
      {"2", ScrollDown},
      {"5", ScrollHome},
      {keys::kHome, ScrollHome},
      {"m", MapMenu},
      {"C", RebaseMap},
      {"D", DeleteCell},
      {"I", InsertCell},
      {"t", TypeIntoMap},
      {"E", EraseEveryTile},
      {"R", ReplaceTile},
      {keys::kUp, ShiftUp},
      {keys::kDown, ShiftDown},
      {keys::kLeft, ShiftLeft},
      {keys::kRight, ShiftRight},
      {keys::kEnd, ShowLastRows},
      {keys::kCtrlHome, ShowFirstColumn},
      {keys::kCtrlEnd, ShowLastColumns},
      {keys::kPgUp, PageUp},
      {keys::kPgDn, PageDown},
      {keys::kCtrlZ, Undo},
      {keys::kCtrlY, Redo},
  };
  return table;
}

// Every row of the key table whose key matches runs, in table order.
// Returns false for Escape.
bool DispatchKey(EditorState& state, PcAdapter& pc, const std::string& key) {
  if (key.empty()) {
    return true;
  }
  for (const KeyRow& row : KeyTable()) {
    if (row.key != key) {
      continue;
    }
    if (row.action == nullptr) {
      return false;
    }
    row.action(state, pc);
  }
  return true;
}

// A key or a mouse stroke (press to release) is one step of the history.
void EndStepWhenDone(EditorState& state, PcAdapter& pc, bool key_read) {
  UndoHistory& history = state.Session.history;
  if (state.Mouse.left || state.Mouse.right || key_read) {
    history.step_open = true;
  }
  if (history.step_open && !state.Mouse.left && !state.Mouse.right && RecordStep(state)) {
    ShowWindowTitle(state, pc);
  }
}

void LeftPress(EditorState& state, PcAdapter& pc, int x, int y) {
  // Runs in each pass while the button is held. After a change of button the last canvas cell is
  // forgotten, so a new stroke does not continue the other button's.
  if (state.LastButton == Button::Right) {
    state.LastCanvasCell = kNoCanvasCell;
  }
  state.LastButton = Button::Left;
  if (InTileSetArea(x, y)) {
    SelectTileAt(state, pc, x, y);
  }
  if (InShadeSelector(x, y)) {
    ChooseShade(state, pc, Button::Left, y);
  }
  if (InCanvas(x, y)) {
    PaintCanvasCell(state, pc, x, y, state.LeftShade);
    return;
  }
  if (InMapViewStrict(x, y)) {
    PlaceTile(state, pc, x, y);
    return;
  }
  // Presses on the tile set and the shade selector also get here, since only the canvas and map
  // branches return.
  state.LastCanvasCell = kNoCanvasCell;
  state.LastMapIndex = kNoMapIndex;
}

void RightPress(EditorState& state, PcAdapter& pc, int x, int y) {
  if (state.LastButton == Button::Left) {
    state.LastCanvasCell = kNoCanvasCell;
  }
  state.LastButton = Button::Right;
  if (InTileSetArea(x, y)) {
    // The previous position is passed too, so the tile set code gets both ends of the movement
    // since the last pass.
    DrawOnTileSet(state, pc, state.PreviousMouseX, state.PreviousMouseY, x, y);
  }
  if (InMapViewStrict(x, y)) {
    PickTile(state, pc, x, y);
    return;
  }
  if (InCanvas(x, y)) {
    PaintCanvasCell(state, pc, x, y, state.RightShade);
    return;
  }
  if (InShadeSelector(x, y)) {
    ChooseShade(state, pc, Button::Right, y);
  }
}

}  // namespace

bool MainLoopPass(EditorState& state, PcAdapter& pc) {
  state.PreviousMouseX = state.Mouse.x;
  state.PreviousMouseY = state.Mouse.y;
  CountBlink(state, pc);
  pc.NextChangeAt(NextBlinkAt(state));
  const std::string key = pc.ReadKeyNoWait();
  if (!DispatchKey(state, pc, key)) {
    return false;
  }
  MouseStatus(state, pc);
  const int x = state.Mouse.x;
  const int y = state.Mouse.y;
  if (x != state.PointerX || y != state.PointerY) {
    MovePointer(state, pc, x, y);
  }
  if (state.Mouse.left) {
    LeftPress(state, pc, x, y);
  }
  if (state.Mouse.right) {
    RightPress(state, pc, x, y);
  }
  UpdateHoverReadout(state, pc);
  EndStepWhenDone(state, pc, !key.empty());
  return true;
}

void RunMainLoop(EditorState& state, PcAdapter& pc) {
  state.BlinkCounter = 0;
  // Without this the first step would measure from an old clock value and could jump a whole
  // period.
  state.BlinkClock = pc.Milliseconds();
  while (MainLoopPass(state, pc)) {
  }
}

std::string WaitKeyOrClick(EditorState& state, PcAdapter& pc) {
  for (;;) {
    pc.NextChangeAt(pc::Machine::kNoChange);
    std::string key = pc.ReadKeyNoWait();
    MouseStatus(state, pc);
    if (!key.empty() || state.Mouse.left) {
      return key;
    }
  }
}

}  // namespace mozaiq
