#include "session/recovery.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <span>
#include <sstream>

#include "files_and_menus/tile_file.h"
#include "pc/dos_file.h"
#include "pc/state_folders.h"
#include "session/saved_work.h"

namespace mozaiq {

namespace {

namespace fs = std::filesystem;

constexpr char kTilesFile[] = "TILES.BIN";
constexpr char kMapFile[] = "MAP.BIN";
constexpr char kSessionFile[] = "SESSION.TXT";

// UTC time to the microsecond and the process, so that names sort by time.
std::string NewSessionName() {
  const auto now = std::chrono::system_clock::now();
  const auto seconds = std::chrono::floor<std::chrono::seconds>(now);
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now - seconds).count();
  const std::time_t time = std::chrono::system_clock::to_time_t(seconds);
  std::tm utc{};
  gmtime_r(&time, &utc);
  char name[64];
  std::snprintf(name, sizeof name, "%04d%02d%02d-%02d%02d%02d.%06lld-%d", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<long long>(micros), static_cast<int>(getpid()));
  return name;
}

std::string YesNo(bool value) {
  return value ? "yes" : "no";
}

std::string SessionText(const EditorState& state) {
  const SavedWork& saved = state.Session.saved;
  std::ostringstream text;
  text << "map-size: " << state.MapWidth << 'x' << state.MapHeight << '\n'
       << "map-memory: " << state.MapMemorySize << '\n'
       << "tiles-unsaved: " << YesNo(TilesUnsaved(state)) << '\n'
       << "map-unsaved: " << YesNo(MapUnsaved(state)) << '\n'
       << "tile-file: " << saved.tile_file << '\n'
       << "map-file: " << saved.map_file << '\n';
  return text.str();
}

// The value of each "key: value" line the session file must have.
struct SessionLines {
  std::optional<std::string> map_size, map_memory, tiles_unsaved, map_unsaved, tile_file, map_file;
};

SessionLines ParseSessionText(const std::string& text) {
  SessionLines lines;
  std::istringstream in(text);
  std::string line;
  const std::pair<std::string_view, std::optional<std::string>*> keys[] = {
      {"map-size: ", &lines.map_size},           {"map-memory: ", &lines.map_memory},
      {"tiles-unsaved: ", &lines.tiles_unsaved}, {"map-unsaved: ", &lines.map_unsaved},
      {"tile-file: ", &lines.tile_file},         {"map-file: ", &lines.map_file},
  };
  while (std::getline(in, line)) {
    for (const auto& [key, value] : keys) {
      if (line.starts_with(key)) {
        *value = line.substr(key.size());
      }
    }
  }
  return lines;
}

std::optional<std::int32_t> Count(const std::string& text) {
  std::int64_t value = 0;
  if (text.empty() || text.size() > 9) {
    return std::nullopt;
  }
  for (const char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = value * 10 + (c - '0');
  }
  return static_cast<std::int32_t>(value);
}

std::optional<MapDims> SizeFrom(const std::string& text) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) {
    return std::nullopt;
  }
  const auto width = Count(text.substr(0, x));
  const auto height = Count(text.substr(x + 1));
  if (!width || !height) {
    return std::nullopt;
  }
  return MapDims{*width, *height};
}

std::optional<bool> YesNoFrom(const std::optional<std::string>& text) {
  if (text == "yes" || text == "no") {
    return *text == "yes";
  }
  return std::nullopt;
}

bool ReadSessionText(KeptSession& kept, const std::string& text) {
  const SessionLines lines = ParseSessionText(text);
  const auto size = lines.map_size ? SizeFrom(*lines.map_size) : std::nullopt;
  const auto memory = lines.map_memory ? Count(*lines.map_memory) : std::nullopt;
  const auto tiles_unsaved = YesNoFrom(lines.tiles_unsaved);
  const auto map_unsaved = YesNoFrom(lines.map_unsaved);
  if (!size || !memory || !tiles_unsaved || !map_unsaved || !lines.tile_file || !lines.map_file) {
    return false;
  }
  kept.size = *size;
  kept.map_memory = *memory;
  kept.tiles_unsaved = *tiles_unsaved;
  kept.map_unsaved = *map_unsaved;
  kept.tile_file = *lines.tile_file;
  kept.map_file = *lines.map_file;
  return true;
}

}  // namespace

std::optional<fs::path> RecoveryFolder() {
  return pc::dos::StateFolder("mozaiq");
}

std::optional<fs::path> KeepSession(const EditorState& state, std::string* error) {
  const auto recovery = RecoveryFolder();
  if (!recovery) {
    *error = "no state folder: neither XDG_STATE_HOME nor HOME is an absolute path";
    return std::nullopt;
  }
  const fs::path folder = *recovery / NewSessionName();
  if (!pc::dos::MakeFolders(folder, error)) {
    return std::nullopt;
  }
  pc::dos::SafeWriter tiles((folder / kTilesFile).string());
  pc::dos::SafeWriter map((folder / kMapFile).string());
  pc::dos::SafeWriter session((folder / kSessionFile).string());
  tiles.Write(std::span<const std::uint8_t>(TileFileBytes(state, kTileCount)));
  map.Write(std::span<const std::uint8_t>(state.MapCells));
  session.Write(SessionText(state));
  pc::dos::SafeWriter* const writers[] = {&tiles, &map, &session};
  if (!pc::dos::CommitTogether(writers)) {
    for (const pc::dos::SafeWriter* writer : writers) {
      if (!writer->Ok()) {
        *error = writer->Error();
      }
    }
    std::string ignored;
    pc::dos::RemoveFolder(folder, &ignored);
    return std::nullopt;
  }
  return folder;
}

std::optional<KeptSession> ReadNewestSession(std::string* where, std::string* error) {
  const auto recovery = RecoveryFolder();
  if (!recovery) {
    *where = "--recover";
    *error = "no state folder: neither XDG_STATE_HOME nor HOME is an absolute path";
    return std::nullopt;
  }
  // A folder without its session file was never finished (the editor was
  // killed while it kept the session): the one before it is the newest.
  const std::vector<std::string> names = pc::dos::SubfolderNames(*recovery);
  const auto newest = std::find_if(names.rbegin(), names.rend(), [&](const std::string& name) {
    return pc::dos::Exists((*recovery / name / kSessionFile).string());
  });
  if (newest == names.rend()) {
    *where = recovery->string();
    *error = "no kept session to recover";
    return std::nullopt;
  }
  KeptSession kept;
  kept.folder = *recovery / *newest;
  // No kept file is longer than the largest map memory.
  constexpr std::size_t kLargestKeptFile = 65536;
  const auto read = [&](const char* file) {
    *where = (kept.folder / file).string();
    return pc::dos::ReadAll(*where, kLargestKeptFile, error);
  };
  const auto tiles = read(kTilesFile);
  if (!tiles) {
    return std::nullopt;
  }
  if (tiles->size() != static_cast<std::size_t>(kTileSetFileSize)) {
    *error = "not a whole tile set";
    return std::nullopt;
  }
  ApplyTileFileBytes(kept.tiles, *tiles, 0);
  auto cells = read(kMapFile);
  if (!cells) {
    return std::nullopt;
  }
  kept.cells = std::move(*cells);
  const auto text = read(kSessionFile);
  if (!text) {
    return std::nullopt;
  }
  if (!ReadSessionText(kept, std::string(text->begin(), text->end()))) {
    *error = "damaged session file";
    return std::nullopt;
  }
  return kept;
}

void TakeKeptSession(EditorState& state, const KeptSession& kept) {
  state.TileSet = kept.tiles;
  state.MapCells = kept.cells;
  state.MapWidth = kept.size.width;
  state.MapHeight = kept.size.height;
  state.MapScrollX = 0;
  state.MapScrollY = 0;
}

}  // namespace mozaiq
