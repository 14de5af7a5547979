// Commands that rearrange the selected tile as a whole, and the one that
// erases every tile. None of them redraws the map view.
#pragma once

#include "shell/editor_state.h"
#include "shell/pc_adapter.h"

namespace mozaiq {

// The two parameters of a mirror: pixel (c, r) goes to (|b - c|, |a - r|).
struct MirrorAxes {
  int a;
  int b;
};
inline constexpr MirrorAxes kLeftToRight{0, 7};
inline constexpr MirrorAxes kTopToBottom{7, 0};

// A one-pixel cyclic shift: pixel (c, r) takes pixel (c + dx, r + dy).
struct ShiftDirection {
  int dx;
  int dy;
};
inline constexpr ShiftDirection kShiftUp{0, 1};
inline constexpr ShiftDirection kShiftDown{0, -1};
inline constexpr ShiftDirection kShiftLeft{1, 0};
inline constexpr ShiftDirection kShiftRight{-1, 0};

// A quarter turn anticlockwise.
void RotateTile(EditorState& state, PcAdapter& pc);
void MirrorTile(EditorState& state, PcAdapter& pc, MirrorAxes axes);
void ShiftTile(EditorState& state, PcAdapter& pc, ShiftDirection direction);
// Every pixel of every tile becomes RightShade; the caller hides the overlays.
void EraseAllTiles(EditorState& state, PcAdapter& pc);

}  // namespace mozaiq
