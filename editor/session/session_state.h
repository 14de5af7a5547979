// What the editor keeps about the session as a whole: the undo history and
// what was last loaded or saved, under which names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/tile.h"

namespace mozaiq {

struct TileChange {
  std::uint8_t tile = 0;
  Tile before{};
  Tile after{};
};

// Bytes of MapCells from `position` on: `before` gave way to `after`.
struct MapCellsChange {
  std::size_t position = 0;
  std::vector<std::uint8_t> before;
  std::vector<std::uint8_t> after;
};

struct MapDims {
  std::int32_t width = 32;
  std::int32_t height = 32;
  bool operator==(const MapDims&) const = default;
};

// What one step changed; map changes in rising order of position.
struct UndoStep {
  std::vector<TileChange> tiles;
  std::vector<MapCellsChange> map;
  MapDims size_before;
  MapDims size_after;
};

struct UndoHistory {
  std::deque<UndoStep> steps;
  std::size_t done = 0;   // steps before it can be undone, the rest redone
  std::size_t bytes = 0;  // what the steps hold
  // The tiles and the map as the last step left them.
  TileArray tiles{};
  std::vector<std::uint8_t> cells;
  MapDims size;
  // A key or a mouse press since the last step: a step may end.
  bool step_open = false;
};

// What the work was when it was last loaded or saved, tile by tile and for
// the map as a whole.
struct SavedWork {
  TileArray tiles{};
  std::vector<std::uint8_t> map;  // the map's cells
  MapDims size;
  std::string tile_file;  // names on disk, "" before the first
  std::string map_file;
  std::string window_title;  // as last shown
  // The kept session this one was recovered from, "" for none.
  std::filesystem::path recovered_from;
};

struct SessionState {
  UndoHistory history;
  SavedWork saved;
  // From the end of start-up: the editor's end keeps unsaved work.
  bool active = false;
};

}  // namespace mozaiq
