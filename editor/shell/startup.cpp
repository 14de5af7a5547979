#include "shell/startup.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "session/saved_work.h"
#include "session/undo_history.h"
#include "shell/command_line.h"
#include "shell/main_loop.h"
#include "shell/mouse.h"
#include "shell/overlays.h"
#include "shell/screen_layout.h"
#include "tiles_and_map/canvas.h"
#include "tiles_and_map/map_view.h"
#include "tiles_and_map/tile_set.h"

namespace mozaiq {

namespace {

constexpr std::string_view kAllocatingText = "Allocating Map Memory...";
// On a terminal the map memory counter shows every this many bytes; the
// last count always shows.
constexpr std::int64_t kCounterStep = 1024;

struct PaletteRole {
  int index;
  int red, green, blue;
};
// In the order the entries are set.
constexpr PaletteRole kPalette[] = {
    {19, 17, 16, 18}, {18, 24, 27, 28}, {17, 38, 36, 36}, {16, 49, 49, 44},
    {20, 0, 15, 28},  {21, 60, 50, 60}, {22, 0, 25, 35},  {0, 0, 15, 28},
};

// Text console rows as start-up fills them, for the counter's position.
struct Console {
  // Only Line moves the row on, so text printed straight through pc must not end a row while the
  // count is still needed.
  PcAdapter& pc;
  int row = 1;
  void Line(std::string_view text) {
    pc.PrintLine(text);
    ++row;
  }
};

std::int32_t MapMemorySizeFor(Console& console, std::string_view command_line) {
  if (std::floor(RequestedMapMemory(command_line)) > kMaxMapMemory) {
    console.Line("Memory request too large...  Defaulting to 64738!");
  }
  return MapMemoryFor(command_line);
}

void AllocateMapMemory(EditorState& state, Console& console) {
  PcAdapter& pc = console.pc;
  pc.Print(kAllocatingText);
  const int column = static_cast<int>(kAllocatingText.size()) + 1;
  // One cell more than the size, so the size itself is a valid index: 16384 gives 16385 cells and
  // a last count of 16384. Widening before the addition keeps it from overflowing.
  const std::int64_t bytes = static_cast<std::int64_t>(state.MapMemorySize) + 1;
  const bool terminal = pc.ConsoleIsTerminal();
  state.MapCells.clear();
  state.MapCells.reserve(static_cast<std::size_t>(bytes));
  for (std::int64_t made = 0; made < bytes; ++made) {
    const bool last = made + 1 == bytes;
    // A terminal shows 0, 1024, 2048 and so on, then the last count. Other output gets the last
    // count only.
    if (last || (terminal && made % kCounterStep == 0)) {
      // Going back to the same column makes each count overwrite the one before.
      pc.SetTextCursor(console.row, column);
      pc.Print(" " + std::to_string(made));
    }
    state.MapCells.push_back(0);
  }
}

// The arrow with its top-left point at (px, py).
void DrawArrow(PcAdapter& pc, int px, int py, int colour) {
  pc.Line(px, py + 1, px + 6, py + 7, colour);
  pc.Line(px + 1, py, px + 7, py + 6, colour);
  pc.Line(px + 1, py + 1, px + 7, py + 7, colour);
  pc.Line(px, py, px + 5, py, colour);
  pc.Line(px, py + 1, px + 4, py + 1, colour);
  pc.Line(px, py + 2, px + 3, py + 2, colour);
  pc.Line(px, py, px, py + 5, colour);
  pc.Line(px + 1, py, px + 1, py + 4, colour);
}

void BuildPointerSprite(EditorState& state, PcAdapter& pc) {
  pc.ClearScreen();
  // The shadow is drawn first, one pixel down and right, so that the arrow covers all but its
  // edge. The cleared screen leaves zeros around both, which OrBlock needs to let the background
  // through.
  DrawArrow(pc, 2, 2, kPointerShadow);
  DrawArrow(pc, 1, 1, kPointerColour);
  state.PointerSprite = pc.SaveBlock(1, 1, 9, 9);
}

void BuildOutsideBlock(EditorState& state, PcAdapter& pc) {
  for (int y = 1; y <= 8; ++y) {
    pc.Line(1, y, 8, y, kFrame);
  }
  state.OutsideBlock = pc.SaveBlock(1, 1, 8, 8);
}

}  // namespace

double RequestedMapMemory(std::string_view command_line) {
  std::size_t i = 0;
  // Reading past the end gives NUL, which ends each loop below without a length check.
  auto at = [&](std::size_t k) { return k < command_line.size() ? command_line[k] : '\0'; };
  auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  while (at(i) == ' ' || at(i) == '\t') {
    ++i;
  }
  double sign = 1;
  if (at(i) == '+' || at(i) == '-') {
    sign = at(i) == '-' ? -1 : 1;
    ++i;
  }
  double value = 0;
  // Tells whether a digit was seen at all: "-" or "." alone gives 0. Text after the number is
  // ignored, so "12abc" gives 12.
  bool any = false;
  for (; digit(at(i)); ++i, any = true) {
    value = value * 10 + (at(i) - '0');
  }
  if (at(i) == '.') {
    double scale = 0.1;
    for (++i; digit(at(i)); ++i, scale /= 10, any = true) {
      // "2.25" adds 2 * 0.1 and then 5 * 0.01 to 2.
      value += (at(i) - '0') * scale;
    }
  }
  return any ? sign * value : 0;
}

std::int32_t MapMemoryFor(std::string_view command_line) {
  const double requested = RequestedMapMemory(command_line);
  if (requested <= 0) {
    return kDefaultMapMemory;
  }
  return static_cast<std::int32_t>(std::min<double>(std::floor(requested), kMaxMapMemory));
}

void StartUp(EditorState& state, PcAdapter& pc, std::string_view command_line) {
  Console console{pc};
  pc.ClearText();
  console.Line("MOZAIQ v" + std::string(kVersion));
  console.Line("");
  console.Line("Initializing...");
  console.Line(ResetMouse(pc) ? "Mouse found and initialized" : "Mouse not found");
  ShowDriverPointer(pc);

  state.MapMemorySize = MapMemorySizeFor(console, command_line);
  AllocateMapMemory(state, console);

  pc.PrintLine("");
  pc.CheckDisplay();
  pc.PrintLine("");
  pc.PrintLine("Press Any Key to Begin.");
  WaitKeyOrClick(state, pc);

  pc.ClearText();
  pc.SetGraphicsMode();
  BuildPointerSprite(state, pc);
  BuildOutsideBlock(state, pc);
  pc.ClearScreen();
  pc.FloodFill(1, 1, kBackground, kBackground);

  MouseStatus(state, pc);
  state.PointerX = state.Mouse.x;
  state.PointerY = state.Mouse.y;
  SavePointerBackground(state, pc);

  state.LeftShade = 3;
  state.RightShade = 0;
  pc.SetTextColour(kPointerColour);
  state.LastCanvasCell = kNoCanvasCell;

  DrawTileSetArea(state, pc);

  state.SelectedTile = 0;
  SaveBoxBackground(state, pc);
  DrawCanvas(state, pc);

  for (const PaletteRole& role : kPalette) {
    pc.SetPaletteEntry(role.index, role.red, role.green, role.blue);
  }

  state.MapScrollX = 0;
  state.MapScrollY = 0;
  state.MapWidth = 32;
  state.MapHeight = 32;
  RefreshTileView(state, pc);
  RedrawMapView(state, pc);
  state.BlinkCounter = 0;
  MarkAllSaved(state);
  StartHistory(state);
}

}  // namespace mozaiq
