#include "files_and_menus/file_menu_dialogs.h"

#include <functional>
#include <optional>
#include <string_view>

#include "files_and_menus/asm_source.h"
#include "files_and_menus/diagnostics.h"
#include "files_and_menus/map_file.h"
#include "files_and_menus/menu.h"
#include "files_and_menus/text_field.h"
#include "files_and_menus/tile_file.h"
#include "pc/dos_file.h"
#include "pc/dos_names.h"
#include "shell/main_loop.h"
#include "tiles_and_map/tile_set.h"

namespace mozaiq {
namespace {

constexpr int kFileNameWidth = 12;
constexpr int kLabelRow = 4;
constexpr int kFieldColumn = 26;
constexpr int kProgressRow = 10;
constexpr int kMessageRow = 12;
constexpr int kQuestionRow = 14;
constexpr std::string_view kOverwriteQuestion = "Overwrite ? (Y/N)";

using Transfer = std::function<bool(pc::dos::SafeWriter&)>;

// Title and label in colour 7, then the name field; leaves colour 15. The
// name as it is on disk, "" for none.
std::string AskFileName(PcAdapter& pc, std::string_view title, std::string_view label) {
  pc.SetTextColour(kMenuColour);
  pc.PrintText(MenuRow, MenuColumn, title);
  pc.PrintText(kLabelRow, MenuColumn, label);
  const std::string FileName = AskField(pc, kLabelRow, kFieldColumn, kFileNameWidth);
  return pc::dos::DiskName(FieldResult(FileName, 2));  // without trailing blanks
}

// The file can be opened for reading and holds at least one byte.
bool FileExists(std::string_view name) {
  pc::dos::InputFile file(name);
  return file.IsOpen() && file.ReadByte() >= 0;
}

void ShowMessageAndWait(EditorState& state, PcAdapter& pc, std::string_view message) {
  pc.PrintText(kMessageRow, MenuColumn, message);
  WaitKeyOrClick(state, pc);
}

// Asks for a name, then opens the file for a load; nothing when the file is
// absent, unreadable or empty, after "File Not Found." was shown.
std::optional<pc::dos::InputFile> OpenForLoad(EditorState& state, PcAdapter& pc,
                                              std::string_view title, std::string_view label) {
  const std::string name = AskFileName(pc, title, label);
  pc.PrintText(kProgressRow, MenuColumn, "Loading...");
  if (!FileExists(name)) {
    ReportLoadFailure(name);
    ShowMessageAndWait(state, pc, "File Not Found.");
    return std::nullopt;
  }
  return pc::dos::InputFile(name);
}

// Asks for a name and, unless none was given or the user declines to
// replace an existing file, writes it. A failed write leaves the old file,
// clears the overwrite question and shows "Save Failed.".
void SaveDialog(EditorState& state, PcAdapter& pc, std::string_view title, std::string_view label,
                const Transfer& transfer) {
  const std::string name = AskFileName(pc, title, label);
  if (name.empty()) {
    return;
  }
  pc.PrintText(kProgressRow, MenuColumn, "Saving...");
  const bool asked = FileExists(name);
  if (asked) {
    pc.PrintText(kMessageRow, MenuColumn, "File Exists!");
    pc.PrintText(kQuestionRow, MenuColumn, kOverwriteQuestion);
    if (WaitKeyOrClick(state, pc) != "y") {
      return;
    }
  }
  pc::dos::SafeWriter file(name);
  if (!transfer(file)) {
    ReportFileError(name, "cannot write: " + file.Error());
    if (asked) {
      pc.PrintText(kQuestionRow, MenuColumn, std::string(kOverwriteQuestion.size(), ' '));
    }
    ShowMessageAndWait(state, pc, "Save Failed.");
  }
}

}  // namespace

void TileLoadDialog(EditorState& state, PcAdapter& pc) {
  auto file = OpenForLoad(state, pc, "Load File:", "TFILE:");
  if (file) {
    const int first = FirstTileToLoad(state);
    ShowTiles(state, pc, first, LoadTiles(state, *file, first));
  }
}

void TileSaveDialog(EditorState& state, PcAdapter& pc) {
  SaveDialog(state, pc, "Save File:", "TFILE:", [&](pc::dos::SafeWriter& file) {
    return SaveTiles(state, file, TileCountToSave(state));
  });
}

void TileAsmDialog(EditorState& state, PcAdapter& pc) {
  SaveDialog(state, pc, "Save Tasm File:", "TFILE:", [&](pc::dos::SafeWriter& file) {
    return SaveTilesAsm(state, file);
  });
}

void MapLoadDialog(EditorState& state, PcAdapter& pc) {
  auto file = OpenForLoad(state, pc, "Load Map File:", "MFILE:");
  if (file) {
    LoadMap(state, *file);
  }
}

void MapSaveDialog(EditorState& state, PcAdapter& pc) {
  SaveDialog(state, pc, "Save Map File:", "MFILE:", [&](pc::dos::SafeWriter& file) {
    return SaveMap(state, file);
  });
}

void MapAsmDialog(EditorState& state, PcAdapter& pc) {
  SaveDialog(state, pc, "Save TMap File:", "MFILE:", [&](pc::dos::SafeWriter& file) {
    return SaveMapAsm(state, file);
  });
}

}  // namespace mozaiq
