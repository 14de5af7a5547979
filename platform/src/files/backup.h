// The old content of a file written in place, kept under
// $XDG_STATE_HOME/tiletools/backup/ (~/.local/state/tiletools/backup/ by
// default) from before its first byte changes until the save is complete.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/temporary_file.h"
#include "files/unique_fd.h"

namespace pc::dos::detail {

// All of `count` bytes written at `offset`; false with errno set.
bool WriteAllAt(int fd, const std::uint8_t* bytes, std::size_t count, off_t offset);
// The first `size` bytes of `from` over those of `to`; a source that ends
// early fails with EIO.
bool CopyContent(int from, int to, std::uint64_t size);

class Backup {
 public:
  // A whole copy of the `size` bytes of `source`, without a name as yet, in
  // the backup folder, to be named after `stem`. Nothing, with errno set,
  // when it cannot be made.
  static std::optional<Backup> Make(int source, std::string_view stem, std::uint64_t size);

  // Gives the copy its name and puts it on the disk with its folder: from
  // then on even a kill or a power cut leaves the old content there.
  bool Keep();
  // Writes the old content back over `target`, cut to its length, flushed.
  bool CopyBackTo(int target) const;
  // Removes the kept copy, once the save or the put-back is complete.
  void Remove();
  // Where it is kept, for a message.
  std::string Path() const { return folder_path_ + "/" + name_; }

 private:
  Backup(UniqueFd folder, std::string folder_path, TemporaryFile file, std::uint64_t size);

  UniqueFd folder_;
  std::string folder_path_;
  TemporaryFile file_;
  std::string name_;  // once kept
  std::uint64_t size_;
};

}  // namespace pc::dos::detail
