// The editor-wide record every MOZAIQ operation reads and writes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "pc/screen.h"
#include "session/session_state.h"
#include "shell/tile.h"

namespace mozaiq {

enum class Button { Left, Right };

struct CanvasCell {
  int column = -1;  // outside 0..7: none
  int row = -1;
  bool operator==(const CanvasCell&) const = default;
};
inline constexpr CanvasCell kNoCanvasCell{};

// Positions no map cell can take: one after start-up or a left press that
// hits neither the canvas nor the map view, one after a keyboard tile change.
inline constexpr std::int64_t kNoMapIndex = -1;
inline constexpr std::int64_t kNoMapIndexKeyboard = -2;

struct MouseState {
  bool left = false;
  bool right = false;
  int x = 0;
  int y = 0;
};

struct EditorState {
  std::array<Tile, 256> TileSet{};
  int SelectedTile = 0;
  int LeftShade = 3;
  int RightShade = 0;
  std::optional<Tile> TileClipboard;
  // The map, row by row; it grows and shrinks with the cell and column
  // commands. Positions past its end read as tile 0 and ignore writes.
  std::vector<std::uint8_t> MapCells;
  std::int32_t MapMemorySize = 16384;
  std::int32_t MapWidth = 32;
  std::int32_t MapHeight = 32;
  std::int32_t MapScrollX = 0;
  std::int32_t MapScrollY = 0;
  CanvasCell LastCanvasCell;
  std::int64_t LastMapIndex = kNoMapIndex;
  Button LastButton = Button::Left;
  int BlinkCounter = 0;
  int PointerX = 0;
  int PointerY = 0;
  MouseState Mouse;
  int PreviousMouseX = 0;
  int PreviousMouseY = 0;

  // Overlays: the pointer image, the outside-map block, and the saved
  // screen under the pointer and under the selection box.
  pc::Block PointerSprite;
  pc::Block OutsideBlock;
  pc::Block PointerBackground;
  pc::Block BoxBackground;
  int BoxX = 5;
  int BoxY = 65;
  // Set by RedrawMapView: the main loop prints both hover numbers this pass.
  bool HoverReadoutPending = false;
  // Windows count the blink in time: the clock at the last count.
  std::uint64_t BlinkClock = 0;

  // ---- Menus: fields of the file and map menus (kept by the menu code) ----
  int SelectedTileMode = 0;          // 0: whole-set tile transfers; 1: from / up to SelectedTile
  std::int32_t PendingMapWidth = 0;  // kept by ChangeMapDims between uses
  std::int32_t PendingMapHeight = 0;

  // ---- The session: undo history, saved work, window title ----
  SessionState Session;
};

// Bit value of pixel column c in a tile row byte.
inline constexpr std::array<int, 8> BitValueTable = {128, 64, 32, 16, 8, 4, 2, 1};

}  // namespace mozaiq
