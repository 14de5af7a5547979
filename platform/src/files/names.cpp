// Names found whatever the case of their letters: the exact name first, else
// the entry of each folder that matches it ignoring case.
#include "files/names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <optional>
#include <vector>

#include "files/unique_fd.h"
#include "pc/dos_file.h"
#include "text/ascii.h"

namespace pc::dos {

namespace fs = std::filesystem;

namespace detail {

bool HasNul(std::string_view name) {
  return name.find('\0') != std::string_view::npos;
}

}  // namespace detail

namespace {

using pc::detail::AsciiLower;

// The name with '\' read as '/'.
std::string WithSlashes(std::string_view name) {
  std::string path(name);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

bool EntryExists(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

bool IsFolder(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Whether the entry name, ended by a NUL, equals `name` ignoring case.
bool MatchesIgnoringCase(const char* entry, std::string_view name) {
  for (const char c : name) {
    if (*entry == '\0' || AsciiLower(*entry) != AsciiLower(c)) {
      return false;
    }
    ++entry;
  }
  return *entry == '\0';
}

// Setting bit 5 turns a letter to lower case (and a few other characters
// into one another, which the whole comparison tells apart).
unsigned FoldedFirst(std::string_view name) {
  return static_cast<unsigned char>(name.front()) | 0x20u;
}

// The entries of one folder that start with one letter, ignoring case, kept
// from its last reading for as long as the folder is unchanged: the names of
// a run often share a folder and a first letter (a picture and the outputs
// named after it), and a large folder is then read once.
struct RememberedEntries {
  bool valid = false;
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  timespec changed{};
  unsigned first = 0;
  std::vector<std::string> names;
};
RememberedEntries g_remembered;

// More entries of one letter than this are not kept.
constexpr std::size_t kMostRemembered = 4096;

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Whether the folder is the one remembered, unchanged since.
bool IsRemembered(const struct stat& folder) {
  return g_remembered.valid && g_remembered.device == folder.st_dev &&
         g_remembered.inode == folder.st_ino && SameTime(g_remembered.modified, folder.st_mtim) &&
         SameTime(g_remembered.changed, folder.st_ctim);
}

void Remember(const struct stat& folder) {
  g_remembered.valid = true;
  g_remembered.device = folder.st_dev;
  g_remembered.inode = folder.st_ino;
  g_remembered.modified = folder.st_mtim;
  g_remembered.changed = folder.st_ctim;
}

// A change within one tick of the clock may leave a folder's times as they
// were, so a folder changed a moment ago is not remembered.
bool Settled(const struct stat& folder) {
  constexpr long kMomentNs = 50'000'000;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const long long since_ns = (now.tv_sec - folder.st_ctim.tv_sec) * 1'000'000'000LL +
                             (now.tv_nsec - folder.st_ctim.tv_nsec);
  return since_ns > kMomentNs;
}

// The first in name order of the names that equal `component` ignoring case.
std::optional<std::string> FirstMatch(const std::vector<std::string>& names,
                                      std::string_view component) {
  std::optional<std::string> best;
  for (const std::string& name : names) {
    if (name.size() == component.size() && MatchesIgnoringCase(name.c_str(), component) &&
        (!best || *best > name)) {
      best = name;
    }
  }
  return best;
}

// The entry of `folder` that equals `component` ignoring case, the first in
// name order. A folder may hold many thousand entries, so they are read in
// large pieces and most are passed over on their first letter.
std::optional<std::string> FindIgnoringCase(const fs::path& folder, std::string_view component) {
  const detail::UniqueFd dir(
      ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat before {};
  if (!dir || ::fstat(dir.Get(), &before) != 0) {
    return std::nullopt;
  }
  const unsigned first = FoldedFirst(component);
  if (IsRemembered(before) && g_remembered.first == first) {
    return FirstMatch(g_remembered.names, component);
  }
  alignas(dirent64) std::array<char, 32768> entries;
  std::vector<std::string> starting;  // with the first letter of `component`
  bool too_many = false;
  for (ssize_t length = 0;
       (length = ::getdents64(dir.Get(), entries.data(), entries.size())) > 0;) {
    const char* const end = entries.data() + length;
    for (const char* at = entries.data(); at < end;
         at += reinterpret_cast<const dirent64*>(at)->d_reclen) {
      const char* const entry_name = reinterpret_cast<const dirent64*>(at)->d_name;
      if ((static_cast<unsigned char>(entry_name[0]) | 0x20u) != first) {
        continue;
      }
      // Past the bound only the matches are kept, and nothing is remembered.
      if (starting.size() < kMostRemembered || MatchesIgnoringCase(entry_name, component)) {
        starting.emplace_back(entry_name);
      } else {
        too_many = true;
      }
    }
  }
  struct stat after {};
  g_remembered.valid = false;
  if (!too_many && ::fstat(dir.Get(), &after) == 0 && SameTime(before.st_mtim, after.st_mtim) &&
      SameTime(before.st_ctim, after.st_ctim) && Settled(after)) {
    Remember(after);
    g_remembered.first = first;
    g_remembered.names = starting;
  }
  return FirstMatch(starting, component);
}

// The entry of `folder` named `component`: the exact name when it exists,
// else the one that matches it ignoring case.
std::optional<fs::path> FindInFolder(const fs::path& folder, const std::string& component) {
  const fs::path exact = folder / component;
  if (component == "." || component == ".." || EntryExists(exact)) {
    return exact;
  }
  std::optional<std::string> found = FindIgnoringCase(folder, component);
  if (!found) {
    return std::nullopt;
  }
  return folder / *found;
}

// Walks the folders of `path` ignoring case; the last component as well when
// `include_last`, otherwise it is kept as typed.
std::optional<fs::path> ResolveFolders(const fs::path& path, bool include_last) {
  fs::path result = path.root_path();
  std::vector<std::string> parts;
  for (const fs::path& part : path.relative_path()) {
    if (!part.empty()) {
      parts.push_back(part.string());
    }
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i + 1 == parts.size() && !include_last) {
      return result / parts[i];
    }
    std::optional<fs::path> found = FindInFolder(result, parts[i]);
    if (!found) {
      return std::nullopt;
    }
    result = *found;
  }
  return result;
}

// The entry of any kind `path` names, its folders and name found ignoring case.
std::optional<fs::path> FindEntry(const fs::path& path) {
  if (EntryExists(path)) {
    return path;
  }
  return ResolveFolders(path, true);
}

}  // namespace

std::optional<fs::path> Find(std::string_view name) {
  const fs::path path = WithSlashes(name);
  if (path.empty() || path.filename().empty() || detail::HasNul(name)) {
    return std::nullopt;
  }
  std::optional<fs::path> found = FindEntry(path);
  if (!found || IsFolder(*found)) {
    return std::nullopt;
  }
  return found;
}

fs::path Resolve(std::string_view name) {
  const fs::path typed = WithSlashes(name);
  if (typed.filename().empty() || detail::HasNul(name)) {
    return typed;
  }
  if (std::optional<fs::path> entry = FindEntry(typed)) {
    return *entry;
  }
  return ResolveFolders(typed, false).value_or(typed);
}

void detail::NoteChange(int folder, const struct stat& before,
                        std::optional<std::string_view> new_name) {
  struct stat after {};
  if (!IsRemembered(before) || ::fstat(folder, &after) != 0) {
    g_remembered.valid = false;
    return;
  }
  Remember(after);
  if (new_name && FoldedFirst(*new_name) == g_remembered.first) {
    g_remembered.names.emplace_back(*new_name);
  }
}

void detail::NoteRemoval() {
  g_remembered.valid = false;
}

bool detail::NamesFolder(std::string_view name) {
  const std::optional<fs::path> entry = ResolveFolders(WithSlashes(name), true);
  return entry && IsFolder(*entry);
}

}  // namespace pc::dos
