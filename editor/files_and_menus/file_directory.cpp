/*
 * Lists the current folder in the panel, one page per key press. The dialog fetches all entries
 * once, then hands slices of that list to ShowPage, which clears the panel and draws title, names
 * and right-aligned sizes. Names and sizes are fitted to fixed widths so that the columns never
 * overlap.
 */
#include "files_and_menus/file_directory.h"

#include <algorithm>
#include <span>
#include <vector>

#include "files_and_menus/diagnostics.h"
#include "files_and_menus/menu.h"
#include "files_and_menus/text_field.h"
#include "pc/dos_names.h"
#include "shell/screen_text.h"

namespace mozaiq {
namespace {

constexpr int kFirstLineRow = 4;
constexpr int kLastLineRow = 18;  // the last full text row of the panel
// Rows 4 to 18 inclusive, so 15 entries a page.
constexpr std::size_t kLinesPerPage = kLastLineRow - kFirstLineRow + 1;
constexpr std::size_t kNameWidth = 12;
constexpr int kSizeColumn = MenuColumn + static_cast<int>(kNameWidth) + 1;
constexpr int kSizeWidth = 6;
constexpr char kNameGoesOn = '\xAF';  // the code of », ending a name cut short

std::string NameText(const std::string& name) {
  if (name.size() <= kNameWidth) {
    return name;
  }
  // Keeps eleven characters and the mark, twelve cells in all.
  return name.substr(0, kNameWidth - 1) + kNameGoesOn;
}

void ShowPage(PcAdapter& pc, std::span<const pc::dos::FolderEntry> page) {
  ClearPanel(pc);
  pc.SetTextColour(kMenuColour);
  pc.PrintText(MenuRow, MenuColumn, "File Directory:");
  pc.SetTextColour(kFieldColour);
  int row = kFirstLineRow;
  for (const pc::dos::FolderEntry& entry : page) {
    pc.PrintText(row, MenuColumn, NameText(pc::dos::TypedName(entry.name)));
    const std::string size = entry.is_folder ? "<DIR>" : SizeText(entry.size);
    // The size ends at a fixed column: "<DIR>" has five characters and starts at 34, a
    // six-character size at 33.
    pc.PrintText(row, kSizeColumn + kSizeWidth - static_cast<int>(size.size()), size);
    ++row;
  }
}

}  // namespace

std::string SizeText(std::uintmax_t size) {
  constexpr std::uintmax_t kMostDigits = 999999;
  constexpr std::uintmax_t kMostUnits = 99999;
  if (size <= kMostDigits) {
    return PaddedNumber(static_cast<std::int64_t>(size), kSizeWidth);
  }
  std::uintmax_t units = size;
  char unit = 'K';
  for (const char next : {'K', 'M', 'G'}) {
    unit = next;
    // Rounds up at every step: 1000000 bytes become 977K, and 102400000 bytes are 100000K, too
    // wide, so they become 98M.
    units = units / 1024 + (units % 1024 != 0 ? 1 : 0);
    if (units <= kMostUnits) {
      break;
    }
  }
  // The cap matters only when even the gigabyte count exceeds five digits.
  return PaddedNumber(static_cast<std::int64_t>(std::min(units, kMostUnits)), kSizeWidth - 1) +
         unit;
}

void FileDirectoryDialog(EditorState&, PcAdapter& pc) {
  std::string error;
  std::optional<std::vector<pc::dos::FolderEntry>> entries = pc::dos::ListCurrentFolder(&error);
  if (!entries) {
    ReportFileError(".", "cannot list the folder: " + error);
    // An empty list lets the dialog go on after a failed listing.
    entries.emplace();
  }
  const std::span<const pc::dos::FolderEntry> all(*entries);
  std::size_t first = 0;
  // The body runs before the test, so an empty folder still shows the title and waits for a key.
  do {
    const std::size_t count = std::min(kLinesPerPage, all.size() - first);
    ShowPage(pc, all.subspan(first, count));
    PollKey(pc);
    first += count;
  } while (first < all.size());
}

}  // namespace mozaiq
