/*
 * Runs the editor as a polling loop over one shared EditorState. A pass counts the blink, handles
 * at most one key, reads the mouse, moves the pointer image, sends held buttons to the region
 * under the pointer and updates the hover readout. Keys come before the mouse, so the pass that
 * meets Escape ends without acting on a press. WaitKeyOrClick is a separate loop that neither
 * blinks nor moves the pointer image.
 */
#include "shell/main_loop.h"

#include <algorithm>

#include "files_and_menus/file_menu.h"
#include "files_and_menus/map_menu.h"
#include "pc/keys.h"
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

// Every row of the key table whose key matches runs, in table order.
// Returns false for Escape.
bool DispatchKey(EditorState& state, PcAdapter& pc, const std::string& key) {
  if (key.empty()) {
    return true;
  }
  if (key == "h") {
    // Restarting the count hides the box at once and keeps it hidden for a full half period.
    state.BlinkCounter = 0;
    BlinkUpdate(state, pc);
  }
  if (key == "a") {
    InsertColumn(state, pc);
  }
  if (key == "A") {
    DeleteColumn(state, pc);
  }
  if (key == "X") {
    MirrorTile(state, pc, 0, 7);
  }
  if (key == "R") {
    RotateTile(state, pc);
  }
  if (key == "Y") {
    MirrorTile(state, pc, 7, 0);
  }
  if (key == "c") {
    CopyTile(state, pc);
  }
  if (key == "v") {
    PasteTile(state, pc);
    RedrawMapView(state, pc);
  }
  if (key == "x") {
    CutTile(state, pc);
    RedrawMapView(state, pc);
  }
  // These two limits keep SelectedTile within the 256 tiles; ChangeSelectedTile itself does not
  // check.
  if (key == "=" && state.SelectedTile < 255) {
    ChangeSelectedTile(state, pc, 1);
  }
  if (key == "-" && state.SelectedTile > 0) {
    ChangeSelectedTile(state, pc, -1);
  }
  if (key == keys::kEsc) {
    return false;
  }
  if (key == "f") {
    FileMenu(state, pc);
  }
  if (key == "F") {
    FillMap(state, pc);
  }
  const std::int32_t x = state.MapScrollX;
  const std::int32_t y = state.MapScrollY;
  if (key == "4") {
    SetScroll(state, pc, x - 1, y);
  }
  if (key == "6") {
    SetScroll(state, pc, x + 1, y);
  }
  if (key == "8") {
    SetScroll(state, pc, x, y - 1);
  }
  if (key == "2") {
    SetScroll(state, pc, x, y + 1);
  }
  if (key == "5" || key == keys::kHome) {
    SetScroll(state, pc, 0, 0);
  }
  if (key == "m") {
    MapMenu(state, pc);
  }
  if (key == "C") {
    RebaseMap(state, pc);
  }
  if (key == "D") {
    DeleteCell(state, pc);
  }
  if (key == "I") {
    InsertCell(state, pc);
  }
  if (key == "t") {
    TypeIntoMap(state, pc);
  }
  if (key == "E") {
    HideOverlays(state, pc);
    EraseAllTiles(state, pc);
  }
  if (key == "R") {
    ReplaceTile(state, pc);
  }
  if (key == keys::kUp) {
    ShiftTile(state, pc, 0, 1);
  }
  if (key == keys::kDown) {
    ShiftTile(state, pc, 0, -1);
  }
  if (key == keys::kLeft) {
    ShiftTile(state, pc, 1, 0);
  }
  if (key == keys::kRight) {
    ShiftTile(state, pc, -1, 0);
  }
  if (key == keys::kEnd) {
    // Puts the last map row at the bottom of the view: height 32 gives 32 - 18 = 14. A map lower
    // than the view gives a negative position.
    SetScroll(state, pc, state.MapScrollX, state.MapHeight - kMapViewRows);
  }
  if (key == keys::kCtrlHome) {
    SetScroll(state, pc, 0, state.MapScrollY);
  }
  if (key == keys::kCtrlEnd) {
    SetScroll(state, pc, state.MapWidth - kMapViewColumns, state.MapScrollY);
  }
  if (key == keys::kPgUp) {
    // From row 20 this goes to 2; from row 18 or less, negative rows included, it goes to 0.
    SetScroll(state, pc, state.MapScrollX,
              state.MapScrollY > kMapViewRows ? state.MapScrollY - kMapViewRows : 0);
  }
  if (key == keys::kPgDn) {
    // A full page is taken only while it ends above the last page. With height 100, row 63 goes to
    // 81, while row 64 and beyond go to 82.
    SetScroll(state, pc, state.MapScrollX,
              state.MapHeight - 2 * kMapViewRows > state.MapScrollY
                  ? state.MapScrollY + kMapViewRows
                  : state.MapHeight - kMapViewRows);
  }
  return true;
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
  // Must be kept before MouseStatus overwrites the position, since RightPress needs both.
  state.PreviousMouseX = state.Mouse.x;
  state.PreviousMouseY = state.Mouse.y;
  CountBlink(state, pc);
  if (!DispatchKey(state, pc, pc.ReadKeyNoWait())) {
    return false;
  }
  MouseStatus(state, pc);
  const int x = state.Mouse.x;
  const int y = state.Mouse.y;
  // Compared with where the image was drawn, not with the last reading, so movement during a key
  // command is caught as well.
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
    std::string key = pc.ReadKeyNoWait();
    MouseStatus(state, pc);
    // A key read in the same round as a click wins, as its text is returned. On a click the button
    // is still down when this returns.
    if (!key.empty() || state.Mouse.left) {
      return key;
    }
  }
}

}  // namespace mozaiq
