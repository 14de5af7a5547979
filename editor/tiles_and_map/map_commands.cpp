/*
 * Carries out the mouse and key commands that edit the map. MapCells is one flat run of cells, row
 * after row, and its length need not equal MapWidth times MapHeight, so commands work on positions
 * and check them against both. Key commands first turn the pointer into a cell and do nothing when
 * it is outside the view or the map. After a change the map view is redrawn, except by
 * AddCoreValue, which leaves that to its caller.
 */
#include "tiles_and_map/map_commands.h"

#include <algorithm>
#include <optional>

#include "files_and_menus/number_text.h"
#include "pc/keys.h"
#include "shell/overlays.h"
#include "shell/screen_layout.h"
#include "tiles_and_map/map_view.h"
#include "tiles_and_map/tile_set.h"

namespace mozaiq {

namespace {

// The pointer cell of a key command: the pointer inside the inclusive view
// bounds, its cell inside the map.
std::optional<PointerCell> KeyPointerCell(const EditorState& state) {
  if (!InMapViewInclusive(state.PointerX, state.PointerY)) {
    return std::nullopt;
  }
  const PointerCell cell = PointerCellAt(state, state.PointerX, state.PointerY);
  if (!cell.inside_map) {
    return std::nullopt;
  }
  return cell;
}

// The cells of the map that MapCells holds.
std::size_t StoredMapCells(const EditorState& state) {
  // A map larger than MapCells is cut to what is stored. In a smaller map the cells past its end
  // are left alone.
  return static_cast<std::size_t>(std::clamp<std::int64_t>(
      MapSize(state), 0, static_cast<std::int64_t>(state.MapCells.size())));
}

}  // namespace

void PlaceTile(EditorState& state, PcAdapter& pc, int x, int y) {
  const PointerCell cell = PointerCellAt(state, x, y);
  // While the button is held over one cell, LastMapIndex stops the work from being repeated on
  // every call.
  if (!cell.inside_map || cell.position == state.LastMapIndex) {
    return;
  }
  SetMapCell(state, cell.position, static_cast<std::uint8_t>(state.SelectedTile));
  state.LastMapIndex = cell.position;
  RedrawMapView(state, pc);
}

void PickTile(EditorState& state, PcAdapter& pc, int x, int y) {
  const PointerCell cell = PointerCellAt(state, x, y);
  if (!cell.inside_map || cell.position == state.LastMapIndex) {
    return;
  }
  state.SelectedTile = MapCellAt(state, cell.position);
  state.LastMapIndex = cell.position;
  HideOverlays(state, pc);
  RefreshTileView(state, pc);
  RedrawMapView(state, pc);
}

void FillMap(EditorState& state, PcAdapter& pc) {
  std::fill_n(state.MapCells.begin(), StoredMapCells(state),
              static_cast<std::uint8_t>(state.SelectedTile));
  RedrawMapView(state, pc);
}

void AddCoreValue(EditorState& state, double delta) {
  const std::size_t cells = StoredMapCells(state);
  for (std::size_t i = 0; i < cells; ++i) {
    // Rounding comes before wrapping: 2 + 0.5 gives 2, 250 + 10 gives 260 and then 5, and 3 - 10
    // gives -7 and then 248. A sum of exactly 255 stays. The clamp changes nothing for a delta
    // within -255..255; beyond that it keeps the cast in range.
    double sum = RoundHalfEven(state.MapCells[i] + delta);
    if (sum < 0) {
      sum += 255;
    }
    if (sum > 255) {
      sum -= 255;
    }
    state.MapCells[i] = static_cast<std::uint8_t>(std::clamp(sum, 0.0, 255.0));
  }
}

void RebaseMap(EditorState& state, PcAdapter& pc) {
  const auto cell = KeyPointerCell(state);
  if (!cell) {
    return;
  }
  // The whole map moves by the step that makes the pointer cell the selected tile. With 10 under
  // the pointer and tile 14 selected, a cell of 12 becomes 16.
  AddCoreValue(state, state.SelectedTile - MapCellAt(state, cell->position));
  RedrawMapView(state, pc);
}

void ReplaceTile(EditorState& state, PcAdapter& pc) {
  const auto cell = KeyPointerCell(state);
  if (!cell) {
    return;
  }
  const std::uint8_t old_tile = MapCellAt(state, cell->position);
  std::replace(state.MapCells.begin(), state.MapCells.begin() + StoredMapCells(state), old_tile,
               static_cast<std::uint8_t>(state.SelectedTile));
  RedrawMapView(state, pc);
}

void DeleteCell(EditorState& state, PcAdapter& pc) {
  const auto cell = KeyPointerCell(state);
  if (!cell) {
    return;
  }
  if (InMapCells(state, cell->position)) {
    // Later cells move up by one, across row ends, and the new last cell keeps the length of
    // MapCells unchanged.
    state.MapCells.erase(state.MapCells.begin() + cell->position);
    state.MapCells.push_back(static_cast<std::uint8_t>(state.SelectedTile));
  }
  RedrawMapView(state, pc);
}

void InsertCell(EditorState& state, PcAdapter& pc) {
  const auto cell = KeyPointerCell(state);
  if (!cell) {
    return;
  }
  if (InMapCells(state, cell->position)) {
    // The new cell goes after the pointer cell. MapCells grows by one while width and height stay,
    // so later cells slide across row ends.
    state.MapCells.insert(state.MapCells.begin() + cell->position + 1,
                          static_cast<std::uint8_t>(state.SelectedTile));
  }
  RedrawMapView(state, pc);
}

void TypeIntoMap(EditorState& state, PcAdapter& pc) {
  const auto cell = KeyPointerCell(state);
  if (!cell) {
    return;
  }
  std::int64_t q = cell->position;
  for (;;) {
    const std::string key = pc.ReadKeyNoWait();
    if (key.empty()) {
      continue;
    }
    if (key == pc::keys::kEnter) {
      RedrawMapView(state, pc);
      return;
    }
    if (key == pc::keys::kBackspace) {
      // Backspace steps back without clearing, so the next key overwrites that cell.
      if (q > 0) {
        --q;
      }
      continue;
    }
    // Codes above 96 count from 1, so with tile 10 selected "a" (97) writes 11. A sum above 255
    // writes nothing, but the position still moves on.
    int k = static_cast<unsigned char>(key[0]);
    if (k > 96) {
      k -= 96;
    }
    const int value = k + state.SelectedTile;
    if (value <= 255) {
      SetMapCell(state, q, static_cast<std::uint8_t>(value));
    }
    ++q;
    RedrawMapView(state, pc);
  }
}

void InsertColumn(EditorState& state, PcAdapter& pc) {
  if (!InMapViewInclusive(state.PointerX, state.PointerY)) {
    return;
  }
  const PointerCell cell = PointerCellAt(state, state.PointerX, state.PointerY);
  // A column equal to MapWidth is allowed and appends at the right edge.
  if (cell.column < 0 || cell.column > state.MapWidth) {
    return;
  }
  if (MapSize(state) + state.MapHeight > state.MapMemorySize) {
    return;
  }
  // The width grows first, so positions follow the new layout, in which the rows above already
  // have their extra cell. Going from width 3 to 4 at column 1 inserts at 1, 5 and 9.
  ++state.MapWidth;
  for (std::int64_t r = 0; r < state.MapHeight; ++r) {
    const std::int64_t position = r * state.MapWidth + cell.column;
    if (position <= static_cast<std::int64_t>(state.MapCells.size())) {
      state.MapCells.insert(state.MapCells.begin() + position,
                            static_cast<std::uint8_t>(state.SelectedTile));
    }
  }
  RedrawMapView(state, pc);
}

void DeleteColumn(EditorState& state, PcAdapter& pc) {
  if (!InMapViewInclusive(state.PointerX, state.PointerY)) {
    return;
  }
  const PointerCell cell = PointerCellAt(state, state.PointerX, state.PointerY);
  if (cell.column < 0 || cell.column >= state.MapWidth) {
    return;
  }
  // The smaller width accounts for the cells already erased above: from width 4 to 3 at column 1
  // it erases at 1, 4 and 7.
  --state.MapWidth;
  for (std::int64_t r = 0; r < state.MapHeight; ++r) {
    const std::int64_t position = r * state.MapWidth + cell.column;
    if (InMapCells(state, position)) {
      state.MapCells.erase(state.MapCells.begin() + position);
    }
  }
  RedrawMapView(state, pc);
}

}  // namespace mozaiq
