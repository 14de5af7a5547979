// The file menu's dialogs over an in-memory PC, in a folder of their own:
// what each one shows, where and in which colour, and which tiles the tile
// keys transfer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files_and_menus/tile_file.h"
#include "files_temp_dir.h"
#include "menu_fixture.h"
#include "pc/keys.h"

namespace mozaiq {
namespace {

using testing::CurrentDir;
using testing::MenuScreenTest;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

struct DialogCase {
  const char* key;
  const char* title;
  const char* label;
  bool load;
};

void PrintTo(const DialogCase& c, std::ostream* os) {
  *os << '"' << c.key << '"';
}

class DialogFolderTest : public MenuScreenTest {
 protected:
  TempDir dir;
  CurrentDir inDir{dir.Path()};
};

class FileDialogScreen : public DialogFolderTest,
                         public ::testing::WithParamInterface<DialogCase> {};

// A load of an absent file waits after "File Not Found."; a save over an
// existing file waits for the answer to the question.
TEST_P(FileDialogScreen, TitleLabelNameAndMessages) {
  const DialogCase& c = GetParam();
  WriteBytes(dir / "THERE.DAT", {1});
  Queue({"f", c.key});
  Type(c.load ? "none.dat" : "there.dat");
  StopIn({pc::keys::kEnter});

  ExpectLine(2, 20, c.title, 7);
  ExpectLine(4, 20, c.label, 7);
  ExpectLine(4, 26, c.load ? "NONE.DAT    " : "THERE.DAT   ", 15);
  if (c.load) {
    ExpectLine(10, 20, "Loading...", 15);
    ExpectLine(12, 20, "File Not Found.", 15);
    ExpectLine(14, 20, std::string(17, ' '), 15);
  } else {
    ExpectLine(10, 20, "Saving...", 15);
    ExpectLine(12, 20, "File Exists!", 15);
    ExpectLine(14, 20, "Overwrite ? (Y/N)", 15);
  }
  // The menu lines were cleared away before the dialog.
  ExpectLine(6, 20, std::string(19, ' '), 0);
  ExpectLine(16, 20, std::string(5, ' '), 0);
  EXPECT_EQ(ReadBytes(dir / "THERE.DAT"), std::vector<std::uint8_t>{1});
}

INSTANTIATE_TEST_SUITE_P(Keys, FileDialogScreen,
                         ::testing::Values(DialogCase{"1", "Load File:", "TFILE:", true},
                                           DialogCase{"!", "Load File:", "TFILE:", true},
                                           DialogCase{"2", "Save File:", "TFILE:", false},
                                           DialogCase{"@", "Save File:", "TFILE:", false},
                                           DialogCase{"3", "Save Tasm File:", "TFILE:", false},
                                           DialogCase{"5", "Load Map File:", "MFILE:", true},
                                           DialogCase{"6", "Save Map File:", "MFILE:", false},
                                           DialogCase{"7", "Save TMap File:", "MFILE:", false}));

TEST_F(DialogFolderTest, SaveFailedWaitsInTheMessageRow) {
  std::filesystem::create_directory(dir.Path() / "FOLDER");
  Queue({"f", "6"});
  Type("folder");
  StopIn({pc::keys::kEnter});
  ExpectLine(10, 20, "Saving...", 15);
  ExpectLine(12, 20, "Save Failed.", 15);
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "FOLDER"));
}

class TileKeys : public DialogFolderTest {
 protected:
  void Dialog(const std::string& key, const std::string& name) {
    Queue({key});
    Type(name);
    Queue({pc::keys::kEnter});
  }
};

// Each tile key sets the mode anew: a whole-set key after "!" or "@" works
// on the whole set again.
TEST_F(TileKeys, EachKeySetsTheModeAnew) {
  state.SelectedTile = 3;
  std::vector<std::uint8_t> tile(16, 0xFF);
  WriteBytes(dir / "ONE.BIN", tile);
  Dialog("@", "upto.bin");
  Dialog("2", "whole.bin");
  Dialog("!", "one.bin");
  Dialog("1", "one.bin");
  RunMenuWithQueuedKeys("f");
  EXPECT_EQ(ReadBytes(dir / "UPTO.BIN").size(), 4u * kTileRecordSize);
  EXPECT_EQ(ReadBytes(dir / "WHOLE.BIN").size(), static_cast<std::size_t>(kTileSetFileSize));
  for (const int t : {0, 3}) {
    EXPECT_EQ(TileFileBytes(state, t + 1).back(), 0xFF) << t;
  }
  EXPECT_EQ(TileFileBytes(state, 3).at(16), 0) << "tile 1";
}

// Leaving redraws the editing screen as it was; the closing key does not
// end the editor.
TEST_F(TileKeys, EnterAndEscLeaveBothMenus) {
  const std::vector<std::uint8_t> before(pc.screen.Memory().begin(), pc.screen.Memory().end());
  for (const char* menu : {"f", "m"}) {
    for (const std::string& leave :
         std::vector<std::string>{pc::keys::kEnter, pc::keys::kEsc, "e"}) {
      pc.keys = {menu, leave};
      EXPECT_TRUE(Pass()) << menu << " closed by " << int{leave[0]};
      EXPECT_TRUE(pc.keys.empty());
      EXPECT_TRUE(std::equal(before.begin(), before.end(), pc.screen.Memory().begin()))
          << menu << " closed by " << int{leave[0]};
    }
  }
}

}  // namespace
}  // namespace mozaiq
