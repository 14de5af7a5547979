#include "pc/dos_names.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "text/ascii.h"
#include "text/cp437.h"

namespace pc::dos {

namespace fs = std::filesystem;

namespace {

bool ComesBefore(const FolderEntry& a, const FolderEntry& b) {
  const auto lower = [](char c) { return static_cast<unsigned char>(detail::AsciiLower(c)); };
  const auto before = [&](char x, char y) { return lower(x) < lower(y); };
  if (detail::EqualIgnoringCase(a.name, b.name)) {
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
  listed.size = entry.file_size(ec);
  if (ec) {
    return std::nullopt;
  }
  return listed;
}

// The symbols the PC shows for codes 1 to 31 and 127, which stand for them
// in names on disk.
constexpr std::array<std::string_view, 32> kControlSymbols = {
    "",       "\u263A", "\u263B", "\u2665", "\u2666", "\u2663", "\u2660", "\u2022",
    "\u25D8", "\u25CB", "\u25D9", "\u2642", "\u2640", "\u266A", "\u266B", "\u263C",
    "\u25BA", "\u25C4", "\u2195", "\u203C", "\u00B6", "\u00A7", "\u25AC", "\u21A8",
    "\u2191", "\u2193", "\u2192", "\u2190", "\u221F", "\u2194", "\u25B2", "\u25BC",
};
constexpr std::string_view kDeleteSymbol = "\u2302";
constexpr char kDelete = 127;

// The symbol that stands for a control code; nothing for any other code.
std::optional<std::string_view> ControlSymbol(char code) {
  if (code == kDelete) {
    return kDeleteSymbol;
  }
  const auto index = static_cast<unsigned char>(code);
  if (index == 0 || index >= kControlSymbols.size()) {
    return std::nullopt;
  }
  return kControlSymbols[index];
}

// The control code whose symbol `name` starts with, taken off it.
std::optional<char> TakeControlSymbol(std::string_view& name) {
  for (int code = 1; code <= kDelete; ++code) {
    const std::optional<std::string_view> symbol = ControlSymbol(static_cast<char>(code));
    if (symbol && name.starts_with(*symbol)) {
      name.remove_prefix(symbol->size());
      return static_cast<char>(code);
    }
  }
  return std::nullopt;
}

}  // namespace

std::string DiskName(std::string_view typed) {
  std::string name;
  for (const char code : typed) {
    const std::optional<std::string_view> symbol = ControlSymbol(code);
    name += symbol ? std::string(*symbol) : detail::Cp437ToUtf8(std::string_view(&code, 1));
  }
  return name;
}

std::string TypedName(std::string_view disk_name) {
  std::string typed;
  while (!disk_name.empty()) {
    if (const std::optional<char> code = TakeControlSymbol(disk_name)) {
      typed += *code;
      continue;
    }
    const std::string_view rest = disk_name;
    detail::TakeUtf8Character(disk_name);
    typed += detail::Cp437FromUtf8(rest.substr(0, rest.size() - disk_name.size()), '?');
  }
  return typed;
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
