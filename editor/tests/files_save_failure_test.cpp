// Saves that cannot be completed report it and leave the old file as it was.
#include <gtest/gtest.h>

#include <functional>

#include "files_and_menus/asm_source.h"
#include "files_and_menus/map_file.h"
#include "files_and_menus/tile_file.h"
#include "files_temp_dir.h"
#include "pc/dos_file.h"

namespace mozaiq {
namespace {

using testing::FileSizeLimit;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

using Saver = std::function<bool(const EditorState&, pc::dos::SafeWriter&)>;

// All savers share one signature so that each failure test can loop over them; SaveTiles needs a
// wrapper because it also takes a tile count.
const std::pair<const char*, Saver> kSavers[] = {
    {"SaveTiles",
     [](const EditorState& s, pc::dos::SafeWriter& f) { return SaveTiles(s, f, 256); }},
    {"SaveTilesAsm", SaveTilesAsm},
    {"SaveMap", SaveMap},
    {"SaveMapAsm", SaveMapAsm},
};

// Gives every saver more than 100 bytes to write, so the size limit below stops each of them.
EditorState BusyState() {
  EditorState state;
  state.MapCells.assign(16385, 0xAB);
  for (auto& tile : state.TileSet) {
    tile[0].fill(3);
  }
  return state;
}

TEST(SaveFailure, FullDiskKeepsOldFileAndLeavesNothingBehind) {
  const EditorState state = BusyState();
  for (const auto& [name, save] : kSavers) {
    TempDir dir;
    const std::vector<std::uint8_t> old = {'o', 'l', 'd'};
    WriteBytes(dir / "OUT.DAT", old);
    bool saved = true;
    {
      // The old file is written before the limit applies. The inner block destroys the writer
      // first and the limit second, so any leftovers are cleared up before the folder is
      // inspected.
      FileSizeLimit limit(100);
      pc::dos::SafeWriter writer(dir / "out.dat");
      saved = save(state, writer);
    }
    EXPECT_FALSE(saved) << name;
    EXPECT_EQ(ReadBytes(dir / "OUT.DAT"), old) << name;
    // One entry means only the old file remains, with no partial file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1)
        << name;
  }
}

// Opening the writer does not fail visibly; the save returns false, and the folder is not created
// on the way.
TEST(SaveFailure, MissingFolderIsReported) {
  const EditorState state = BusyState();
  for (const auto& [name, save] : kSavers) {
    TempDir dir;
    pc::dos::SafeWriter writer(dir / "NO-SUCH-FOLDER/OUT.DAT");
    EXPECT_FALSE(save(state, writer)) << name;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "NO-SUCH-FOLDER")) << name;
  }
}

TEST(SaveFailure, ExistingFileFoundWhateverItsCaseIsReplaced) {
  const EditorState state = BusyState();
  TempDir dir;
  WriteBytes(dir / "Tiles.Bin", {1, 2, 3});
  pc::dos::SafeWriter writer(dir / "TILES.BIN");
  ASSERT_TRUE(SaveTiles(state, writer, 256));
  // The new bytes arrive under the existing spelling, and no second file appears under the
  // requested one.
  EXPECT_EQ(ReadBytes(dir / "Tiles.Bin"), TileFileBytes(state, 256));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "TILES.BIN"));
}

}  // namespace
}  // namespace mozaiq
