#include "session/session_bounds.h"

#include "files_and_menus/diagnostics.h"
#include "files_and_menus/file_menu_dialogs.h"
#include "files_and_menus/map_file.h"
#include "files_and_menus/tile_file.h"
#include "pc/state_folders.h"
#include "session/saved_work.h"
#include "session/undo_history.h"
#include "shell/overlays.h"
#include "shell/startup.h"
#include "tiles_and_map/map_view.h"
#include "tiles_and_map/tile_set.h"

namespace mozaiq {

namespace {

void TakeStartMapSize(EditorState& state, const MapDims& size) {
  state.MapWidth = size.width;
  state.MapHeight = size.height;
  state.MapScrollX = 0;
  state.MapScrollY = 0;
}

void MarkKeptSessionSaved(EditorState& state, const KeptSession& kept) {
  if (kept.tiles_unsaved) {
    MarkTilesUnsaved(state);
  }
  if (kept.map_unsaved) {
    MarkMapUnsaved(state);
  }
  state.Session.saved.tile_file = kept.tile_file;
  state.Session.saved.map_file = kept.map_file;
  state.Session.saved.recovered_from = kept.folder;
}

void ShowAllTilesAndMap(EditorState& state, PcAdapter& pc) {
  HideOverlays(state, pc);
  ShowTiles(state, pc, 0, kTileCount);
  RefreshTileView(state, pc);
  RedrawMapView(state, pc);
}

std::string RecoveryFolderName() {
  const auto folder = RecoveryFolder();
  return folder ? folder->string() : "$XDG_STATE_HOME/mozaiq";
}

}  // namespace

std::optional<StartPlan> PlanStart(const CommandLine& line) {
  StartPlan plan;
  plan.line = line;
  plan.map_memory_text = line.map_memory_text;
  if (line.recover) {
    std::string where;
    std::string error;
    plan.kept = ReadNewestSession(&where, &error);
    if (!plan.kept) {
      ReportFileError(where, error);
      return std::nullopt;
    }
    if (RequestedMapMemory(plan.map_memory_text) <= 0) {
      plan.map_memory_text = std::to_string(plan.kept->map_memory);
    }
  }
  if (line.map_size) {
    const std::int32_t memory = MapMemoryFor(plan.map_memory_text);
    if (std::int64_t{line.map_size->width} * line.map_size->height > memory) {
      ReportFileError(line.map_size_text, "more cells than the map memory holds (" +
                                              std::to_string(memory) + "); give more CELLS");
      return std::nullopt;
    }
  }
  if (!line.tile_file.empty() && !(plan.tiles = OpenFileToLoad(line.tile_file))) {
    return std::nullopt;
  }
  if (!line.map_file.empty() && !(plan.map = OpenFileToLoad(line.map_file))) {
    return std::nullopt;
  }
  return plan;
}

void BeginSession(EditorState& state, PcAdapter& pc, StartPlan& plan) {
  if (plan.kept) {
    TakeKeptSession(state, *plan.kept);
  }
  if (plan.line.map_size) {
    TakeStartMapSize(state, *plan.line.map_size);
  }
  MarkAllSaved(state);
  if (plan.kept) {
    MarkKeptSessionSaved(state, *plan.kept);
  }
  if (plan.tiles) {
    MarkTilesInFile(state, 0, LoadTiles(state, *plan.tiles, 0), plan.line.tile_file);
  }
  if (plan.map) {
    MarkMapInFile(state, LoadMap(state, *plan.map), plan.line.map_file);
  }
  ShowAllTilesAndMap(state, pc);
  StartHistory(state);
  ShowWindowTitle(state, pc);
  state.Session.active = true;
}

bool EndSession(EditorState& state) {
  if (!state.Session.active) {
    return true;
  }
  state.Session.active = false;
  if (HasUnsavedWork(state)) {
    std::string error;
    const auto folder = KeepSession(state, &error);
    if (!folder) {
      ReportFileError(RecoveryFolderName(), "cannot keep the unsaved work: " + error);
      return false;
    }
    ReportFileError(folder->string(), "unsaved work kept here; mozaiq --recover opens it");
  }
  const std::filesystem::path& recovered = state.Session.saved.recovered_from;
  std::string error;
  if (!recovered.empty() && !pc::dos::RemoveFolder(recovered, &error)) {
    ReportFileError(recovered.string(), "cannot remove the recovered session: " + error);
  }
  return true;
}

}  // namespace mozaiq
