// Whether two names are one file: the kernel follows their links, and the
// device and inode tell.
#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <string>

#include "files/names.h"
#include "pc/dos_file.h"

namespace pc::dos {

namespace fs = std::filesystem;

namespace {

// An existing file by its identity; a new one by its folder's and its name.
struct PathIdentity {
  FileIdentity file;
  std::string new_name;
  bool operator==(const PathIdentity&) const = default;
};

std::optional<PathIdentity> IdentityOf(std::string_view name) {
  if (detail::HasNul(name)) {
    return std::nullopt;
  }
  const fs::path path = Resolve(name);
  if (path.filename().empty()) {
    return std::nullopt;
  }
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    return PathIdentity{{info.st_dev, info.st_ino}, {}};
  }
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (errno != ENOENT || ::stat(folder.c_str(), &info) != 0) {
    return std::nullopt;
  }
  return PathIdentity{{info.st_dev, info.st_ino}, path.filename().string()};
}

}  // namespace

bool SameFile(std::string_view a, std::string_view b) {
  const std::optional<PathIdentity> first = IdentityOf(a);
  return first && first == IdentityOf(b);
}

}  // namespace pc::dos
