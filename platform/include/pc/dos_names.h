// Names typed at the PC's keyboard and names on disk, and the names in a
// folder. Typed names are the PC's character codes (code page 437); names on
// disk, and the names every function of the DOS-file layer takes, are UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc::dos {

// The name on disk of a typed name. Codes 1 to 31 and 127 become the
// symbols the PC shows for them (1 is U+263A), so no name on disk holds a
// control character.
std::string DiskName(std::string_view typed);
// A name on disk as typed codes, those symbols as their codes; a character
// without a code (or a byte of invalid UTF-8) becomes "?".
std::string TypedName(std::string_view disk_name);

struct FolderEntry {
  std::string name;  // on disk
  std::uintmax_t size = 0;
  bool is_folder = false;
};

// The files and folders of the current folder, sorted by name ignoring the
// case of letters. Names starting with "." are hidden and left out. Nothing,
// with `error` set to the reason, when the folder cannot be read.
std::optional<std::vector<FolderEntry>> ListCurrentFolder(std::string* error = nullptr);

}  // namespace pc::dos
