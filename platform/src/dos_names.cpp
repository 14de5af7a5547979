/*
 * Converts file names between code page 437 and UTF-8, and lists the current folder.
 * ListCurrentFolder walks the folder, has EntryOf turn what it finds into entries, and sorts them
 * with ComesBefore. A walk that fails to start or breaks off gives no list rather than a partial
 * one.
 */
#include "pc/dos_names.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "ascii.h"
#include "cp437.h"

namespace pc::dos {

namespace fs = std::filesystem;

namespace {

bool ComesBefore(const FolderEntry& a, const FolderEntry& b) {
  const auto lower = [](char c) { return static_cast<unsigned char>(detail::AsciiLower(c)); };
  const auto before = [&](char x, char y) { return lower(x) < lower(y); };
  if (detail::EqualIgnoringCase(a.name, b.name)) {
    // Names that differ only in case are ordered by their raw bytes, so the order stays fixed:
    // "README" comes before "readme", since 'R' is 82 and 'r' is 114.
    return a.name < b.name;
  }
  return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                      before);
}

// A file or a folder, through links; nothing for anything else.
std::optional<FolderEntry> EntryOf(const fs::directory_entry& entry) {
  std::error_code ec;
  const fs::file_status status = entry.status(ec);
  FolderEntry listed{entry.path().filename().string()};
  if (fs::is_directory(status)) {
    listed.is_folder = true;
    return listed;
  }
  if (!fs::is_regular_file(status)) {
    return std::nullopt;
  }
  // A size that cannot be read drops this entry alone; ec is local, so the listing goes on.
  listed.size = entry.file_size(ec);
  if (ec) {
    return std::nullopt;
  }
  return listed;
}

}  // namespace

std::string DiskName(std::string_view typed) {
  return detail::Cp437ToUtf8(typed);
}

std::string TypedName(std::string_view disk_name) {
  return detail::Cp437FromUtf8(disk_name, '?');
}

std::optional<std::vector<FolderEntry>> ListCurrentFolder(std::string* error) {
  std::error_code ec;
  fs::directory_iterator it(".", ec);
  std::vector<FolderEntry> entries;
  for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename().string().starts_with('.')) {
      continue;
    }
    if (std::optional<FolderEntry> entry = EntryOf(*it)) {
      entries.push_back(std::move(*entry));
    }
  }
  if (ec) {
    if (error) {
      *error = ec.message();
    }
    return std::nullopt;
  }
  std::ranges::sort(entries, ComesBefore);
  return entries;
}

}  // namespace pc::dos
