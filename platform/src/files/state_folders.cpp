#include "pc/state_folders.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace pc::dos {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> AbsoluteFrom(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr || *value != '/') {
    return std::nullopt;
  }
  return fs::path(value);
}

}  // namespace

std::optional<fs::path> StateFolder(std::string_view name) {
  if (const auto state_home = AbsoluteFrom("XDG_STATE_HOME")) {
    return *state_home / name;
  }
  if (const auto home = AbsoluteFrom("HOME")) {
    return *home / ".local" / "state" / name;
  }
  return std::nullopt;
}

bool MakeFolders(const fs::path& folder, std::string* error) {
  std::error_code ec;
  fs::path made;
  for (const fs::path& part : folder) {
    made /= part;
    if (fs::create_directory(made, ec)) {
      fs::permissions(made, fs::perms::owner_all, ec);
    }
    if (ec) {
      *error = ec.message();
      return false;
    }
  }
  return true;
}

std::vector<std::string> SubfolderNames(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_directory(ec)) {
      names.push_back(it->path().filename().string());
    }
  }
  std::ranges::sort(names);
  return names;
}

bool RemoveFolder(const fs::path& folder, std::string* error) {
  std::error_code ec;
  fs::remove_all(folder, ec);
  if (ec) {
    *error = ec.message();
    return false;
  }
  return true;
}

}  // namespace pc::dos
