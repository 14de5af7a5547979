#include "session/saved_work.h"

#include <algorithm>

#include "files_and_menus/map_file.h"

namespace mozaiq {

namespace {

// No tile holds this shade, so a tile marked with it is never saved.
constexpr Shade kNeverSaved = 0xFF;
constexpr MapDims kNeverSavedSize{-1, -1};

MapDims SizeOf(const EditorState& state) {
  return {state.MapWidth, state.MapHeight};
}

}  // namespace

void MarkAllSaved(EditorState& state) {
  SavedWork& saved = state.Session.saved;
  saved.tiles = state.TileSet;
  saved.map = MapFileBytes(state);
  saved.size = SizeOf(state);
}

void MarkTilesUnsaved(EditorState& state) {
  for (Tile& tile : state.Session.saved.tiles) {
    for (auto& row : tile) {
      row.fill(kNeverSaved);
    }
  }
}

void MarkMapUnsaved(EditorState& state) {
  state.Session.saved.size = kNeverSavedSize;
}

void MarkTilesInFile(EditorState& state, int first, int count, std::string_view name) {
  SavedWork& saved = state.Session.saved;
  for (int t = std::max(first, 0); t < std::min(first + count, 256); ++t) {
    saved.tiles[static_cast<std::size_t>(t)] = state.TileSet[static_cast<std::size_t>(t)];
  }
  saved.tile_file = name;
}

void MarkMapInFile(EditorState& state, std::size_t cells, std::string_view name) {
  SavedWork& saved = state.Session.saved;
  std::vector<std::uint8_t> now = MapFileBytes(state);
  if (cells >= now.size()) {
    saved.map = std::move(now);
    saved.size = SizeOf(state);
  } else if (saved.size == SizeOf(state)) {
    std::copy_n(now.begin(), cells, saved.map.begin());
  }
  saved.map_file = name;
}

bool TilesUnsaved(const EditorState& state) {
  return !SameTiles(state.TileSet, state.Session.saved.tiles);
}

bool MapUnsaved(const EditorState& state) {
  const SavedWork& saved = state.Session.saved;
  if (saved.size != SizeOf(state)) {
    return true;
  }
  const std::size_t stored = std::min(saved.map.size(), state.MapCells.size());
  return !std::equal(saved.map.begin(), saved.map.begin() + static_cast<std::ptrdiff_t>(stored),
                     state.MapCells.begin()) ||
         std::any_of(saved.map.begin() + static_cast<std::ptrdiff_t>(stored), saved.map.end(),
                     [](std::uint8_t cell) { return cell != 0; });
}

bool HasUnsavedWork(const EditorState& state) {
  return TilesUnsaved(state) || MapUnsaved(state);
}

std::string WindowTitle(const EditorState& state) {
  const SavedWork& saved = state.Session.saved;
  std::string title = "MOZAIQ";
  const char* separator = " - ";
  for (const std::string* name : {&saved.tile_file, &saved.map_file}) {
    if (!name->empty()) {
      title += separator + *name;
      separator = ", ";
    }
  }
  if (HasUnsavedWork(state)) {
    title += " *";
  }
  return title;
}

void ShowWindowTitle(EditorState& state, PcAdapter& pc) {
  std::string title = WindowTitle(state);
  if (title != state.Session.saved.window_title) {
    pc.SetWindowTitle(title);
    state.Session.saved.window_title = std::move(title);
  }
}

}  // namespace mozaiq
