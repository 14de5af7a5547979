// Folders a program keeps state of its own in, under $XDG_STATE_HOME
// (default ~/.local/state): made, listed and removed here; the files in
// them are read and written through the DOS-file layer.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc::dos {

// $XDG_STATE_HOME/NAME, else ~/.local/state/NAME; nothing when neither
// variable holds an absolute path.
std::optional<std::filesystem::path> StateFolder(std::string_view name);

// Makes the folder and the missing ones above it, each only for its owner.
// False with `error` set to the reason.
bool MakeFolders(const std::filesystem::path& folder, std::string* error);

// The names of the folders in `folder`, sorted; none when it cannot be read.
std::vector<std::string> SubfolderNames(const std::filesystem::path& folder);

// Removes the folder and everything in it. False with `error` set.
bool RemoveFolder(const std::filesystem::path& folder, std::string* error);

}  // namespace pc::dos
