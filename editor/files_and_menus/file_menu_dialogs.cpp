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
#include "session/saved_work.h"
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

// A regular file of at least one byte, as the file system tells without
// opening it: a FIFO is never waited for, and a file the user may write but
// not read still asks before it is replaced.
bool FileExists(std::string_view name) {
  return pc::dos::Size(name).value_or(0) > 0;
}

void ShowMessageAndWait(EditorState& state, PcAdapter& pc, std::string_view message) {
  pc.PrintText(kMessageRow, MenuColumn, message);
  WaitKeyOrClick(state, pc);
}

struct FileToLoad {
  std::string name;
  pc::dos::InputFile file;
};

// Asks for a name, then opens the file for a load; nothing when the file is
// absent, not a regular file, unreadable or empty, after "File Not Found."
// was shown.
std::optional<FileToLoad> OpenForLoad(EditorState& state, PcAdapter& pc, std::string_view title,
                                      std::string_view label) {
  std::string name = AskFileName(pc, title, label);
  pc.PrintText(kProgressRow, MenuColumn, "Loading...");
  auto file = OpenFileToLoad(name);
  if (!file) {
    ShowMessageAndWait(state, pc, "File Not Found.");
    return std::nullopt;
  }
  return FileToLoad{std::move(name), std::move(*file)};
}

// The overwrite question takes "Y" as well as "y".
bool AgreesToOverwrite(const std::string& answer) {
  return answer == "y" || answer == "Y";
}

// Asks for a name and, unless none was given or the user declines to
// replace an existing file, writes it. A failed write leaves the old file,
// clears the overwrite question and shows "Save Failed.". The name of the
// file written; nothing when none was.
std::optional<std::string> SaveDialog(EditorState& state, PcAdapter& pc, std::string_view title,
                                      std::string_view label, const Transfer& transfer) {
  std::string name = AskFileName(pc, title, label);
  if (name.empty()) {
    return std::nullopt;
  }
  pc.PrintText(kProgressRow, MenuColumn, "Saving...");
  const bool asked = FileExists(name);
  if (asked) {
    pc.PrintText(kMessageRow, MenuColumn, "File Exists!");
    pc.PrintText(kQuestionRow, MenuColumn, kOverwriteQuestion);
    if (!AgreesToOverwrite(WaitKeyOrClick(state, pc))) {
      return std::nullopt;
    }
  }
  pc::dos::SafeWriter file(name);
  if (!transfer(file)) {
    ReportFileError(name, "cannot write: " + file.Error());
    if (asked) {
      pc.PrintText(kQuestionRow, MenuColumn, std::string(kOverwriteQuestion.size(), ' '));
    }
    ShowMessageAndWait(state, pc, "Save Failed.");
    return std::nullopt;
  }
  return name;
}

}  // namespace

std::optional<pc::dos::InputFile> OpenFileToLoad(std::string_view name) {
  if (FileExists(name)) {
    pc::dos::InputFile file(name);
    if (file.IsOpen()) {
      return file;
    }
  }
  ReportLoadFailure(name);
  return std::nullopt;
}

void TileLoadDialog(EditorState& state, PcAdapter& pc) {
  auto load = OpenForLoad(state, pc, "Load File:", "TFILE:");
  if (load) {
    const int first = FirstTileToLoad(state);
    const int tiles = LoadTiles(state, load->file, first);
    ShowTiles(state, pc, first, tiles);
    MarkTilesInFile(state, first, tiles, load->name);
  }
}

void TileSaveDialog(EditorState& state, PcAdapter& pc) {
  const int count = TileCountToSave(state);
  const auto saved = SaveDialog(state, pc, "Save File:", "TFILE:", [&](pc::dos::SafeWriter& file) {
    return SaveTiles(state, file, count);
  });
  if (saved) {
    MarkTilesInFile(state, 0, count, *saved);
  }
}

void TileAsmDialog(EditorState& state, PcAdapter& pc) {
  const auto saved =
      SaveDialog(state, pc, "Save Tasm File:", "TFILE:", [&](pc::dos::SafeWriter& file) {
        return SaveTilesAsm(state, file);
      });
  if (saved) {
    MarkTilesInFile(state, 0, kTileCount, *saved);
  }
}

void MapLoadDialog(EditorState& state, PcAdapter& pc) {
  auto load = OpenForLoad(state, pc, "Load Map File:", "MFILE:");
  if (load) {
    MarkMapInFile(state, LoadMap(state, load->file), load->name);
  }
}

void MapSaveDialog(EditorState& state, PcAdapter& pc) {
  const auto saved = SaveDialog(state, pc, "Save Map File:", "MFILE:",
                                [&](pc::dos::SafeWriter& file) { return SaveMap(state, file); });
  if (saved) {
    MarkMapInFile(state, kWholeMap, *saved);
  }
}

void MapAsmDialog(EditorState& state, PcAdapter& pc) {
  const auto saved = SaveDialog(state, pc, "Save TMap File:", "MFILE:",
                                [&](pc::dos::SafeWriter& file) { return SaveMapAsm(state, file); });
  if (saved) {
    MarkMapInFile(state, kWholeMap, *saved);
  }
}

}  // namespace mozaiq
