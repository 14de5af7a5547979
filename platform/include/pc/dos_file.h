// DOS-style file access: names found whatever the case of their letters,
// both separators, and saves that behave like a plain write of the named
// file but change nothing until the new content is complete.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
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

bool Exists(std::string_view name);
std::optional<std::uintmax_t> Size(std::string_view name);

// The whole file, or nothing with `error` set to the reason.
std::optional<std::vector<std::uint8_t>> ReadAll(std::string_view name,
                                                 std::string* error = nullptr);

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
// Opening checks what that open would refuse: an existing file the user may
// not write (EACCES), a folder (EISDIR) or any other file that is not a
// regular one, a new file in a folder that is missing or not writable. A
// symbolic link is followed to the file it points to; the link stays. The
// bytes written are held until Commit() and nothing on disk changes before
// it.
//
// Commit() first makes the complete new content, then replaces the file:
// - Renamed over: the content goes to a temporary file beside the target,
//   which is renamed over it. Only where that cannot be told from a plain
//   write: a new file, or an existing regular file with no other names,
//   owned by the user, with no extended attributes (ACLs and the like), in a
//   folder the user may write, whose group and permission bits the new file
//   can be given.
// - Written in place otherwise (other names, another owner, a folder the user
//   may not write): the old file is opened, the space for the new content
//   reserved and the file-size limit checked before a byte changes, then the
//   content is written over it and the file cut to its new length, with the
//   stop signals held back meanwhile. Only an I/O error after all that can
//   leave such a file part-written.
// A failure at any point, or a stop signal before the replace, leaves the
// old file as it was and no temporary file: temporary files are removed by
// the stop-signal handler too. SIGXFSZ is ignored once a writer exists, so a
// file-size limit fails the write with EFBIG instead of ending the process.
class SafeWriter {
 public:
  explicit SafeWriter(std::string_view name, Durability durability = Durability::kFlushed);
  SafeWriter(const SafeWriter&) = delete;
  SafeWriter& operator=(const SafeWriter&) = delete;
  ~SafeWriter();

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }  // the first failure
  const std::filesystem::path& Target() const { return target_; }

  // Each returns Ok(); after a failure further writes do nothing.
  bool Write(std::span<const std::uint8_t> bytes);
  bool Write(std::string_view text);
  bool WriteByte(std::uint8_t byte);

  // Replaces the target with the bytes written. False with Error() set when
  // anything failed; the old file, if any, is then intact.
  bool Commit();

 private:
  friend bool CommitTogether(std::span<SafeWriter* const> writers);

  // kNotMade: an existing file is then written in place instead.
  enum class Temporary { kMade, kNotMade, kFailed };

  void Fail(int error_number);
  bool RenamedOverIsPlain() const;
  Temporary MakeTemporary();
  bool TakeOverAttributes(int fd) const;
  bool ReserveInPlace();
  bool Prepare();
  bool Replace(bool keep_old);
  bool RenameOver(bool keep_old);
  bool WriteInPlace();
  void PutBackOld();
  void DropTemporary();
  void Discard();

  std::filesystem::path target_;  // the file written, links followed
  Durability durability_;
  std::vector<std::uint8_t> content_;
  std::string error_;
  int target_fd_ = -1;  // the existing file, open for writing
  struct stat target_info_ {};
  std::filesystem::path temporary_;  // the new content, until renamed over the target
  int temporary_slot_ = -1;          // where the stop-signal handler finds it
  std::filesystem::path old_;        // a second name for the old file while others follow
  bool finished_ = false;            // committed or given up: nothing more is written
};

// Commits every writer or none: each new content is made complete first,
// then the targets are replaced, the renamed ones before those written in
// place. When a replace fails, the targets already renamed over get their
// old files back (one written in place cannot be put back).
bool CommitTogether(std::span<SafeWriter* const> writers);

// One-call save through SafeWriter.
bool WriteAll(std::string_view name, std::span<const std::uint8_t> bytes,
              std::string* error = nullptr, Durability durability = Durability::kFlushed);

// Whether two names are the same file, whatever their spelling, case or
// links: the same device and inode for existing files, the same folder and
// name for new ones.
bool SameFile(std::string_view a, std::string_view b);

}  // namespace pc::dos
