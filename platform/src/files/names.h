// How typed names become paths, shared by the parts of the file layer.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

namespace pc::dos::detail {

// No file name holds a NUL byte.
bool HasNul(std::string_view name);

// After the file layer changed `folder`, whose status just before was
// `before`, adding the entry `new_name` or, without one, keeping the names
// it had (a file renamed over another): what is remembered of the folder
// stays true.
void NoteChange(int folder, const struct stat& before, std::optional<std::string_view> new_name);
// After the file layer removed an entry: the names remembered of a folder
// are read again, as its times may not tell the change.
void NoteRemoval();

// Whether the name, found ignoring case, is a folder.
bool NamesFolder(std::string_view name);

}  // namespace pc::dos::detail
