/*
 * Talks to the mouse driver through MouseCall: the request number goes in through ax, and answers
 * come back in the same registers.
 */
#include "shell/mouse.h"

#include <algorithm>

#include "shell/screen_layout.h"

namespace mozaiq {

void MouseStatus(EditorState& state, PcAdapter& pc) {
  pc::MouseRegisters registers;
  registers.ax = 3;
  pc.MouseCall(registers);
  // Bit 0 is the left button and bit 1 the right, so 3 means both.
  state.Mouse.left = (registers.bx & 1) != 0;
  state.Mouse.right = (registers.bx & 2) != 0;
  state.Mouse.x = std::min<int>(registers.cx, kPointerMaxX);
  state.Mouse.y = std::min<int>(registers.dx, kPointerMaxY);
}

bool ResetMouse(PcAdapter& pc) {
  pc::MouseRegisters registers;
  registers.ax = 0;
  pc.MouseCall(registers);
  // The driver leaves ax at 0 when no mouse answers.
  return registers.ax != 0;
}

void ShowDriverPointer(PcAdapter& pc) {
  pc::MouseRegisters registers;
  registers.ax = 1;
  pc.MouseCall(registers);
}

}  // namespace mozaiq
