/*
 * Runs the map menu and its two dialogs on the shared menu loop, which reaches a dialog through
 * the key table and draws the menu again once it returns. Typed text becomes a number through
 * ReadNumber, and each dialog checks that number before the map changes. A new size goes through
 * the pending pair, which becomes the map's size when the memory holds it.
 */
#include "files_and_menus/map_menu.h"

#include <array>
#include <cmath>
#include <string_view>

#include "files_and_menus/menu.h"
#include "files_and_menus/number_text.h"
#include "tiles_and_map/map_commands.h"

namespace mozaiq {
namespace {

constexpr std::array<MenuLine, 4> kMapMenuLines = {{
    {2, "1. Add Core Value"},
    {4, "2. Change Map Dims "},
    {6, "3. Goto X,Y"},
    {16, "E)xit"},
}};

constexpr std::array<MenuKey, 2> kMapMenuKeys = {{
    {"1", CoreValueDialog},
    {"2", ChangeMapDims},
}};

// Four cells take a sign and three digits, such as -255.
constexpr int kCoreValueWidth = 4;
constexpr int kDimensionWidth = 8;
constexpr int kDimensionColumn = 27;
constexpr double kLargestCoreValue = 255;

void AskDimension(PcAdapter& pc, int row, std::string_view label, std::int32_t& pending) {
  pc.SetTextColour(kMenuColour);
  pc.PrintText(row, MenuColumn, label);
  const double value = ReadNumber(AskField(pc, row, kDimensionColumn, kDimensionWidth));
  pc.SetTextColour(kMenuColour);
  if (value > 0) {
    pending = WholePart(value);
  }
}

}  // namespace

void MapMenu(EditorState& state, PcAdapter& pc) {
  RunMenu(state, pc, kMapMenuLines, kMapMenuKeys);
}

void CoreValueDialog(EditorState& state, PcAdapter& pc) {
  pc.SetTextColour(kMenuColour);
  pc.PrintText(MenuRow, MenuColumn, "Change Core:");
  pc.PrintText(4, MenuColumn, "(+/-):");
  const double value = ReadNumber(AskField(pc, 4, 26, kCoreValueWidth));
  pc.PrintText(10, MenuColumn, "Changing...");
  if (std::fabs(value) > kLargestCoreValue) {
    return;
  }
  AddCoreValue(state, value);
}

void ChangeMapDims(EditorState& state, PcAdapter& pc) {
  pc.SetTextColour(kMenuColour);
  pc.PrintText(MenuRow, MenuColumn, "Map Width/Height:");
  AskDimension(pc, 4, "WIDTH :", state.PendingMapWidth);
  AskDimension(pc, 6, "HEIGHT:", state.PendingMapHeight);
  // Multiplied in 64 bits, since two capped entries would overflow 32. With a memory of 16384
  // cells 128 x 128 fits, while 129 x 128 = 16512 is refused and stays pending.
  if (std::int64_t{state.PendingMapWidth} * state.PendingMapHeight > state.MapMemorySize) {
    return;
  }
  state.MapWidth = state.PendingMapWidth;
  state.MapHeight = state.PendingMapHeight;
  // The old scroll position could lie outside a smaller map.
  state.MapScrollX = 0;
  state.MapScrollY = 0;
}

}  // namespace mozaiq
