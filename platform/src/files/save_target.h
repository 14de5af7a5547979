// What a save knows of the file it writes, as the kernel opened it, and the
// facts that decide how it replaces the file.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/backup.h"
#include "files/temporary_file.h"
#include "files/unique_fd.h"
#include "pc/dos_file.h"

namespace pc::dos {

namespace detail {

// What decides how a save replaces an existing file.
struct Facts {
  bool exists = false;
  bool single_name = false;
  bool own = false;           // owned by the user
  bool folder_known = false;  // the folder that holds the file, as the kernel opened it
  bool folder_writable = false;
  bool folder_refuses_renames = false;  // append-only or immutable
  bool mounted_over = false;            // a file mounted there, as one handed into a container
  bool extended_attributes = false;     // ACLs and the like, which a copy would not carry
  bool copy_faithful = true;    // false once a copy beside it could not take its group and mode
  bool rename_refused = false;  // the kernel refused the rename itself
};

enum class Replacement { kNameNew, kRenameOver, kInPlace };

std::string Reason(int error_number);
bool SameInode(const struct stat& a, const struct stat& b);
bool HasExtendedAttributes(int fd);

}  // namespace detail

struct SafeWriter::Save {
  Durability durability = Durability::kFlushed;
  std::vector<std::uint8_t> content;
  std::string error;
  detail::UniqueFd folder;  // the folder the name was found in
  std::string name;
  detail::UniqueFd file;  // the existing file, as the kernel opened it for writing
  struct stat info {};
  detail::UniqueFd file_folder;  // the folder that holds that file, where known
  std::string file_name;
  bool made_through_link = false;  // made, empty, by a link to a missing file
  detail::Facts facts;
  detail::Replacement how = detail::Replacement::kNameNew;
  std::optional<detail::TemporaryFile> copy;  // the new content, to be named or renamed
  std::optional<detail::Backup> backup;       // the old content of a file written in place
  detail::UniqueFd old_content;  // a renamed-over file, should a later replace need it back
  bool replaced = false;
  bool finished = false;  // committed or given up: nothing more is written

  bool Ok() const { return error.empty(); }
  void Fail(const std::string& reason) {
    if (Ok()) {
      error = reason;
    }
  }
  void Fail(int error_number) { Fail(detail::Reason(error_number)); }
};

namespace detail {

// Finds what the typed name names and opens it as a plain write would, or
// fails the save with the reason that write would give.
void OpenTarget(SafeWriter::Save& save, std::string_view typed);
Facts GatherFacts(const SafeWriter::Save& save);

}  // namespace detail

}  // namespace pc::dos
