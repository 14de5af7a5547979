// The file menu's tile and map loads, keys "1", "!" and "5", on a file of any
// length, then the tile set and the map held against what the load must
// give. Byte 0 of the input picks the key, byte 1 the selected tile, bytes 2
// and 3 the map's width and height; the rest is the file. The file lives in
// memory and is opened by its /dev/fd name, which fits the name field (and is
// found after the field upper-cases it, as names are found whatever the case).

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "fake_pc.h"
#include "fuzz_check.h"
#include "pc/keys.h"
#include "pc_test/memory_file.h"
#include "shell/editor_state.h"
#include "shell/main_loop.h"
#include "shell/startup.h"

namespace {

using mozaiq::EditorState;
using mozaiq::Shade;
using mozaiq::Tile;
using pc::test::FuzzRequire;

constexpr std::array<std::string_view, 3> kLoadKeys = {"1", "!", "5"};
constexpr std::size_t kSteeringBytes = 4;

using pc::test::MemoryFile;

// Every tile and map cell distinct enough that a byte in the wrong place shows.
void FillPattern(EditorState& state) {
  for (int t = 0; t < 256; ++t) {
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        state.TileSet[t][y][x] = static_cast<Shade>((t * 7 + y * 3 + x) & 3);
      }
    }
  }
  for (std::size_t i = 0; i < state.MapCells.size(); ++i) {
    state.MapCells[i] = static_cast<std::uint8_t>(i * 13 + 5);
  }
}

// The tiles from `first` on as the file gives them, row by row; a last row
// without its second byte takes it as 0.
void ExpectTiles(std::array<Tile, 256>& tiles, std::span<const std::uint8_t> file, int first) {
  for (std::size_t i = 0; i < file.size() && first + i / 16 < 256; i += 2) {
    Tile& tile = tiles[first + i / 16];
    const int a = file[i];
    const int b = i + 1 < file.size() ? file[i + 1] : 0;
    for (int x = 0; x < 8; ++x) {
      tile[i % 16 / 2][x] = static_cast<Shade>((a >> (7 - x) & 1) * 2 + (b >> (7 - x) & 1));
    }
  }
}

// The first cells of the map as the file gives them, no further than the
// map's cells or the end of the cells held.
void ExpectMap(std::vector<std::uint8_t>& cells, std::span<const std::uint8_t> file,
               const EditorState& state) {
  const std::int64_t map = state.MapWidth > 0 && state.MapHeight > 0
                               ? std::int64_t{state.MapWidth} * state.MapHeight
                               : 0;
  const auto count = std::min({static_cast<std::size_t>(map), cells.size(), file.size()});
  std::copy_n(file.begin(), count, cells.begin());
}

// The editor as start-up leaves it, with the pattern filled in: made once,
// copied for each input.
struct Started {
  mozaiq::testing::FakePc pc;
  EditorState state;
};

const Started& StartedEditor() {
  static const std::unique_ptr<Started> started = [] {
    auto editor = std::make_unique<Started>();
    editor->pc.keys.push_back(pc::keys::kEnter);
    mozaiq::StartUp(editor->state, editor->pc, "");
    FillPattern(editor->state);
    return editor;
  }();
  return *started;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kSteeringBytes) {
    return 0;
  }
  static MemoryFile file("mozaiq-load");
  const std::span<const std::uint8_t> contents(data + kSteeringBytes, size - kSteeringBytes);
  file.Hold(contents);

  auto editor = std::make_unique<Started>(StartedEditor());
  mozaiq::testing::FakePc& pc = editor->pc;
  EditorState& state = editor->state;
  const std::string_view key = kLoadKeys[data[0] % kLoadKeys.size()];
  state.SelectedTile = data[1];
  state.MapWidth = data[2];
  state.MapHeight = data[3];

  std::array<Tile, 256> tiles = state.TileSet;
  std::vector<std::uint8_t> cells = state.MapCells;
  if (key == "5") {
    ExpectMap(cells, contents, state);
  } else {
    ExpectTiles(tiles, contents, key == "1" ? 0 : state.SelectedTile);
  }

  // "x", ignored by the menu, answers "File Not Found." for an empty file.
  pc.keys = {"f", std::string(key)};
  for (const char c : file.Name()) {
    pc.keys.emplace_back(1, c);
  }
  pc.keys.insert(pc.keys.end(), {pc::keys::kEnter, "x", "e"});
  FuzzRequire(mozaiq::MainLoopPass(state, pc), "the editor goes on after the menu");
  FuzzRequire(pc.keys.empty(), "the menu took every key");

  FuzzRequire(state.TileSet == tiles, "the tile set is what the load must give");
  FuzzRequire(state.MapCells == cells, "the map is what the load must give");
  FuzzRequire(state.SelectedTile == data[1], "the selected tile stays");
  if (key != "5") {
    FuzzRequire(state.SelectedTileMode == (key == "!" ? 1 : 0), "the key sets the tile mode");
  }
  return 0;
}
