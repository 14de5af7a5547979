// Sessions kept when the editor ended with unsaved work: one folder each
// under $XDG_STATE_HOME/mozaiq/, named by the time it was kept, holding the
// tile set (TILES.BIN, a tile binary file of all 256 tiles), every byte of
// the map memory (MAP.BIN) and SESSION.TXT, lines of "key: value": map-size
// WxH, map-memory N, tiles-unsaved and map-unsaved yes or no, tile-file and
// map-file the names last loaded or saved.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/editor_state.h"

namespace mozaiq {

struct KeptSession {
  std::filesystem::path folder;
  TileArray tiles{};
  std::vector<std::uint8_t> cells;
  MapDims size;
  std::int32_t map_memory = 0;
  bool tiles_unsaved = true;
  bool map_unsaved = true;
  std::string tile_file;
  std::string map_file;
};

// $XDG_STATE_HOME/mozaiq; nothing when there is no state folder.
std::optional<std::filesystem::path> RecoveryFolder();

// Keeps the session in a new folder: its path, or nothing with `error` set.
std::optional<std::filesystem::path> KeepSession(const EditorState& state, std::string* error);

// The newest kept session, or nothing with `where` and `error` set to the
// folder or file at fault and the reason.
std::optional<KeptSession> ReadNewestSession(std::string* where, std::string* error);

// Puts a kept session in place of the tiles, the map and the map memory size.
void TakeKeptSession(EditorState& state, const KeptSession& kept);

}  // namespace mozaiq
