#include "session/undo_history.h"

#include <algorithm>
#include <cstring>

#include "shell/overlays.h"
#include "tiles_and_map/map_view.h"
#include "tiles_and_map/tile_set.h"

namespace mozaiq {

namespace {

// Differing bytes closer than this become one change.
constexpr std::size_t kJoinGap = 16;
constexpr std::size_t kCompareBlock = 64;

using Bytes = std::vector<std::uint8_t>;

std::vector<TileChange> TileChanges(const TileArray& before, const TileArray& after) {
  std::vector<TileChange> changes;
  if (SameTiles(before, after)) {
    return changes;
  }
  for (std::size_t t = 0; t < before.size(); ++t) {
    if (!SameTile(before[t], after[t])) {
      changes.push_back({static_cast<std::uint8_t>(t), before[t], after[t]});
    }
  }
  return changes;
}

// The first position from `from` on where the two differ; `size` if none.
std::size_t FirstDifference(const Bytes& a, const Bytes& b, std::size_t from, std::size_t size) {
  while (from + kCompareBlock <= size &&
         std::memcmp(a.data() + from, b.data() + from, kCompareBlock) == 0) {
    from += kCompareBlock;
  }
  while (from < size && a[from] == b[from]) {
    ++from;
  }
  return from;
}

MapCellsChange ChangeOf(const Bytes& before, const Bytes& after, std::size_t position,
                        std::size_t before_end, std::size_t after_end) {
  const auto offset = [](std::size_t n) { return static_cast<std::ptrdiff_t>(n); };
  return {position, Bytes(before.begin() + offset(position), before.begin() + offset(before_end)),
          Bytes(after.begin() + offset(position), after.begin() + offset(after_end))};
}

// Cells of the same length: each run of differing bytes.
std::vector<MapCellsChange> RunsOfChange(const Bytes& before, const Bytes& after) {
  std::vector<MapCellsChange> changes;
  const std::size_t size = before.size();
  for (std::size_t first = FirstDifference(before, after, 0, size); first < size;
       first = FirstDifference(before, after, first, size)) {
    std::size_t last = first;
    for (std::size_t i = first + 1; i < size && i - last <= kJoinGap; ++i) {
      if (before[i] != after[i]) {
        last = i;
      }
    }
    changes.push_back(ChangeOf(before, after, first, last + 1, last + 1));
    first = last + 1;
  }
  return changes;
}

// Cells that grew or shrank: everything between the common start and end.
std::vector<MapCellsChange> CellChanges(const Bytes& before, const Bytes& after) {
  if (before.size() == after.size()) {
    return RunsOfChange(before, after);
  }
  const std::size_t shorter = std::min(before.size(), after.size());
  const std::size_t prefix = FirstDifference(before, after, 0, shorter);
  std::size_t suffix = 0;
  while (suffix < shorter - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
    ++suffix;
  }
  return {ChangeOf(before, after, prefix, before.size() - suffix, after.size() - suffix)};
}

std::size_t StepBytes(const UndoStep& step) {
  std::size_t bytes = sizeof(UndoStep) + step.tiles.capacity() * sizeof(TileChange) +
                      step.map.capacity() * sizeof(MapCellsChange);
  for (const MapCellsChange& change : step.map) {
    bytes += change.before.capacity() + change.after.capacity();
  }
  return bytes;
}

// Puts `to` in place of the `count` cells at `position`.
void ReplaceCells(Bytes& cells, std::size_t position, std::size_t count, const Bytes& to) {
  const auto first = cells.begin() + static_cast<std::ptrdiff_t>(position);
  const auto common = static_cast<std::ptrdiff_t>(std::min(count, to.size()));
  std::copy_n(to.begin(), common, first);
  if (to.size() > count) {
    cells.insert(first + common, to.begin() + common, to.end());
  } else {
    cells.erase(first + common, first + static_cast<std::ptrdiff_t>(count));
  }
}

void RememberAsRecorded(EditorState& state) {
  UndoHistory& history = state.Session.history;
  history.tiles = state.TileSet;
  history.cells = state.MapCells;
  history.size = {state.MapWidth, state.MapHeight};
}

enum class Direction { kBack, kAgain };

void Apply(EditorState& state, PcAdapter& pc, const UndoStep& step, Direction direction) {
  const bool back = direction == Direction::kBack;
  for (const TileChange& change : step.tiles) {
    state.TileSet[change.tile] = back ? change.before : change.after;
  }
  // From the last change on, so that the positions of the others still hold.
  for (auto change = step.map.rbegin(); change != step.map.rend(); ++change) {
    const Bytes& now = back ? change->after : change->before;
    ReplaceCells(state.MapCells, change->position, now.size(),
                 back ? change->before : change->after);
  }
  const MapDims size = back ? step.size_before : step.size_after;
  state.MapWidth = size.width;
  state.MapHeight = size.height;
  RememberAsRecorded(state);

  HideOverlays(state, pc);
  for (const TileChange& change : step.tiles) {
    ShowTiles(state, pc, change.tile, 1);
  }
  RefreshTileView(state, pc);
  RedrawMapView(state, pc);
}

}  // namespace

void StartHistory(EditorState& state) {
  state.Session.history = UndoHistory{};
  RememberAsRecorded(state);
}

bool RecordStep(EditorState& state) {
  UndoHistory& history = state.Session.history;
  history.step_open = false;
  UndoStep step;
  step.tiles = TileChanges(history.tiles, state.TileSet);
  step.map = CellChanges(history.cells, state.MapCells);
  step.size_before = history.size;
  step.size_after = {state.MapWidth, state.MapHeight};
  if (step.tiles.empty() && step.map.empty() && step.size_before == step.size_after) {
    return false;
  }
  RememberAsRecorded(state);
  while (history.steps.size() > history.done) {
    history.bytes -= StepBytes(history.steps.back());
    history.steps.pop_back();
  }
  step.tiles.shrink_to_fit();
  step.map.shrink_to_fit();
  history.bytes += StepBytes(step);
  history.steps.push_back(std::move(step));
  ++history.done;
  while (history.bytes > kHistoryBytes && history.steps.size() > 1) {
    history.bytes -= StepBytes(history.steps.front());
    history.steps.pop_front();
    --history.done;
  }
  return true;
}

bool UndoLastStep(EditorState& state, PcAdapter& pc) {
  RecordStep(state);
  UndoHistory& history = state.Session.history;
  if (history.done == 0) {
    return false;
  }
  --history.done;
  Apply(state, pc, history.steps[history.done], Direction::kBack);
  return true;
}

bool RedoNextStep(EditorState& state, PcAdapter& pc) {
  RecordStep(state);
  UndoHistory& history = state.Session.history;
  if (history.done == history.steps.size()) {
    return false;
  }
  Apply(state, pc, history.steps[history.done], Direction::kAgain);
  ++history.done;
  return true;
}

}  // namespace mozaiq
