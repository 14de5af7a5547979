// DOS-style file access: names found whatever the case of their letters,
// both separators, and saves that behave like a plain write of the named
// file but change nothing until the new content is complete.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pc::dos {

// The existing file a DOS name refers to: an exact match first, else the
// entry of each folder whose name equals it ignoring case. '\' and '/' both
// separate folders.
std::optional<std::filesystem::path> Find(std::string_view name);

// Where a write to `name` goes: the existing file it finds, else a folder or
// other entry of that name ignoring case (which a write then refuses), else
// the name as typed (with '\' read as '/') for a new file. Every typed name
// becomes a path here or in Find.
std::filesystem::path Resolve(std::string_view name);

// Asked of the file system, never by opening the file: a FIFO or a device
// is not waited for.
bool Exists(std::string_view name);
// The length of the regular file the name finds; nothing for any other.
std::optional<std::uintmax_t> Size(std::string_view name);

// The whole file when it holds at most `most_bytes`, or nothing with `error`
// set to the reason: a larger file is refused before it is read.
std::optional<std::vector<std::uint8_t>> ReadAll(std::string_view name, std::size_t most_bytes,
                                                 std::string* error = nullptr);

// What tells one file from another, whatever its names.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// A file open for reading; closed when it goes.
class InputFile {
 public:
  InputFile() = default;
  explicit InputFile(std::string_view name);
  InputFile(InputFile&&) noexcept;
  InputFile& operator=(InputFile&&) noexcept;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  bool IsOpen() const { return file_ != nullptr; }
  // Why opening, or MakeRewindable, failed.
  const std::string& Error() const { return error_; }
  std::FILE* Get() const { return file_; }

  // Bytes read, at most out.size(); fewer at the end or on a read error.
  std::size_t Read(std::span<std::uint8_t> out);
  int ReadByte();  // 0..255, or -1 at the end or on a read error
  bool Seek(long offset, int whence);
  bool Failed() const;  // a read error happened (not just the end)
  // The length of a regular file; nothing for any other kind.
  std::optional<std::uint64_t> RegularSize() const;
  std::optional<FileIdentity> Identity() const;
  // Makes the file one that can be read again from its start: a file that
  // cannot seek (a pipe, say) is copied whole into an unnamed temporary
  // file, which it then reads. False, with Error() set, when that fails.
  bool MakeRewindable();

 private:
  std::FILE* file_ = nullptr;
  std::string error_;
};

// How a save waits for the disk.
enum class Durability {
  kFlushed,  // on the disk before it replaces the old file: the only copy of work
  kAtomic,   // replaced at once but not flushed: content made again in a moment
};

// Writes a file as a plain "create anew for writing" of the named file
// would, seen by the user, but safely.
//
// Opening lets the kernel open the named file, so it refuses what that open
// would refuse: an existing file the user may not write, a link or a file
// its rules forbid in a sticky folder, a folder, any file that is not a
// regular one, a new file in a folder that is missing or not writable. A
// symbolic link leads to the file it points to; the link stays. The bytes
// written are held until Commit() and nothing on disk changes before it.
//
// Commit() makes the complete new content, then replaces the file:
// - A new file: the content is written to a file with no name yet, which
//   then takes the name.
// - Renamed over: a file with one name, of the user's own, in a folder the
//   user may write and rename in, with nothing a copy would lose (extended
//   attributes, a group or mode it cannot be given, a mount over it): the
//   finished copy is renamed over it.
// - Written in place otherwise: the old content is first copied to a backup
//   under $XDG_STATE_HOME/tiletools/backup/ (~/.local/state/... by default),
//   the space reserved (or, where the file system cannot, its free space
//   checked), then the new content written over it; on any failure the old
//   content is written back. The backup goes once the save or the put-back
//   is complete, so even a kill leaves the old content there.
// A failure leaves the old file as it was; a stop signal is held back while
// a file is replaced. SIGXFSZ is ignored once a writer exists, so a
// file-size limit fails the write with EFBIG instead of ending the process.
class SafeWriter {
 public:
  explicit SafeWriter(std::string_view name, Durability durability = Durability::kFlushed);
  SafeWriter(const SafeWriter&) = delete;
  SafeWriter& operator=(const SafeWriter&) = delete;
  ~SafeWriter();

  bool Ok() const;
  const std::string& Error() const;  // the first failure
  // The existing file it replaces; nothing for a new file.
  std::optional<FileIdentity> Identity() const;

  // Each returns Ok(); after a failure further writes do nothing.
  bool Write(std::span<const std::uint8_t> bytes);
  bool Write(std::string_view text);
  bool WriteByte(std::uint8_t byte);

  // Replaces the target with the bytes written. False with Error() set when
  // anything failed; the old file, if any, is then intact.
  bool Commit();

  struct Save;  // what the writer knows of its file, and its plan

 private:
  friend bool CommitTogether(std::span<SafeWriter* const> writers);

  std::unique_ptr<Save> save_;
};

// Commits every writer or none: each new content is made complete (and each
// old content written in place backed up) first, then the targets are
// replaced. When a replace fails, those already replaced get their old
// content back.
bool CommitTogether(std::span<SafeWriter* const> writers);

// One-call save through SafeWriter.
bool WriteAll(std::string_view name, std::span<const std::uint8_t> bytes,
              std::string* error = nullptr, Durability durability = Durability::kFlushed);

// Whether two names are the same file, whatever their spelling, case or
// links: the same device and inode for existing files, the same folder and
// name for new ones.
bool SameFile(std::string_view a, std::string_view b);

// From the start of a program: a write over the file-size limit is then an
// ordinary write error (EFBIG), never the end of the process by SIGXFSZ.
void IgnoreFileSizeSignal();

}  // namespace pc::dos
