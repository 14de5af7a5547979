// Saves that act as plain writes of the named file but never leave a partial
// file behind: the rule that picks how a file is replaced, the replacing, and
// the putting back when a commit fails part-way.
#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <new>
#include <optional>

#include "files/backup.h"
#include "files/names.h"
#include "files/save_target.h"
#include "files/temporary_file.h"
#include "files/unique_fd.h"
#include "pc/dos_file.h"
#include "stop_signals.h"

namespace pc::dos {

using detail::Backup;
using detail::TemporaryFile;
using detail::UniqueFd;

namespace {

using detail::Facts;
using detail::GatherFacts;
using detail::HasExtendedAttributes;
using detail::Reason;
using detail::Replacement;
using detail::SameInode;
using Save = SafeWriter::Save;

// A new file takes its name when finished. An existing file is replaced by a
// renamed copy only where nobody could tell that from writing it: one name,
// the user's own, nothing the copy would lose, in a folder that lets the
// user rename. Any other file is written in place, after a backup.
Replacement ChooseReplacement(const Facts& facts) {
  if (!facts.exists) {
    return Replacement::kNameNew;
  }
  const bool copy_indistinguishable = facts.single_name && facts.own && !facts.mounted_over &&
                                      !facts.extended_attributes && facts.copy_faithful;
  const bool folder_renames = facts.folder_known && facts.folder_writable &&
                              !facts.folder_refuses_renames && !facts.rename_refused;
  return copy_indistinguishable && folder_renames ? Replacement::kRenameOver
                                                  : Replacement::kInPlace;
}

bool WriteWhole(int fd, std::span<const std::uint8_t> bytes) {
  return detail::WriteAllAt(fd, bytes.data(), bytes.size(), 0);
}

// Over the file-size limit a write would fail part-way.
bool WithinSizeLimit(std::size_t size) {
  rlimit limit{};
  return ::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
         size <= limit.rlim_cur;
}

// Where the space cannot be reserved: whether the free space holds the new
// content beyond the blocks the file has, with the block maps of file
// systems that keep them (a generous count: better refused than cut short).
bool FreeSpaceHolds(int fd, std::size_t size) {
  struct statvfs space {};
  struct stat info {};
  if (::fstatvfs(fd, &space) != 0 || ::fstat(fd, &info) != 0) {
    return true;
  }
  const std::uint64_t block = space.f_frsize ? space.f_frsize : space.f_bsize;
  const std::uint64_t data_blocks = (size + block - 1) / block;
  const std::uint64_t map_blocks = data_blocks / (block / 4) + 3;
  const std::uint64_t needed = (data_blocks + map_blocks) * block;
  const std::uint64_t held = static_cast<std::uint64_t>(info.st_blocks) * 512;
  return needed <= held || needed - held <= space.f_bavail * block;
}

// A file-size limit fails a write with EFBIG instead of ending the process,
// unless the program chose otherwise.
void PrepareProcess() {
  struct sigaction current {};
  if (sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
    IgnoreFileSizeSignal();
  }
}

// Gives a copy the group and permission bits of the file; false when it
// cannot have them, or has extended attributes of its own.
bool TakeOverAttributes(int fd, const struct stat& file) {
  const mode_t mode = file.st_mode & 07777;
  struct stat made {};
  if (::fstat(fd, &made) != 0) {
    return false;
  }
  if (made.st_gid != file.st_gid && ::fchown(fd, static_cast<uid_t>(-1), file.st_gid) != 0) {
    return false;
  }
  if (::fchmod(fd, mode) != 0 || ::fstat(fd, &made) != 0) {
    return false;
  }
  return (made.st_mode & 07777) == mode && made.st_gid == file.st_gid && !HasExtendedAttributes(fd);
}

// A finished copy of `bytes` beside the file, given its attributes when it
// replaces one; nothing when no faithful copy can be made there, and
// nothing with the save failed when the content cannot be written.
std::optional<TemporaryFile> MakeCopy(Save& save, std::span<const std::uint8_t> bytes,
                                      Durability durability) {
  const bool replacing = save.facts.exists;
  const int folder = replacing ? save.file_folder.Get() : save.folder.Get();
  const std::string& stem = replacing ? save.file_name : save.name;
  std::optional<TemporaryFile> copy = TemporaryFile::Make(folder, stem, replacing ? 0600 : 0666);
  if (!copy) {
    if (!replacing) {
      save.Fail(errno);
    }
    return std::nullopt;
  }
  if (replacing && !TakeOverAttributes(copy->Fd(), save.info)) {
    return std::nullopt;
  }
  if (!WriteWhole(copy->Fd(), bytes) ||
      (durability == Durability::kFlushed && ::fsync(copy->Fd()) != 0)) {
    save.Fail(errno);
    return std::nullopt;
  }
  return copy;
}

// The old content backed up and the space for the new one reserved, before
// a byte of the file changes.
bool PrepareInPlace(Save& save) {
  if (!WithinSizeLimit(save.content.size())) {
    save.Fail(EFBIG);
    return false;
  }
  const UniqueFd reading(
      ::openat(save.folder.Get(), save.name.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (!reading || ::fstat(reading.Get(), &info) != 0 || !SameInode(info, save.info)) {
    save.Fail("cannot read the old content for its backup: " +
              (reading ? std::string("the file changed") : Reason(errno)));
    return false;
  }
  save.backup = Backup::Make(reading.Get(), save.name, static_cast<std::uint64_t>(info.st_size));
  if (!save.backup) {
    save.Fail("cannot back up the old content: " + Reason(errno));
    return false;
  }
  const auto size = static_cast<off_t>(save.content.size());
  if (size > 0 && ::fallocate(save.file.Get(), FALLOC_FL_KEEP_SIZE, 0, size) != 0) {
    if (errno != EOPNOTSUPP && errno != ENOSYS) {
      save.Fail(errno);
      return false;
    }
    if (!FreeSpaceHolds(save.file.Get(), save.content.size())) {
      save.Fail(ENOSPC);
      return false;
    }
  }
  return true;
}

// For a pair: the old file stays open, to be copied back should a later
// replace fail.
void KeepOldContent(Save& save) {
  UniqueFd reading(::openat(save.file_folder.Get(), save.file_name.c_str(),
                            O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (reading && ::fstat(reading.Get(), &info) == 0 && SameInode(info, save.info)) {
    save.old_content = std::move(reading);
  }
}

bool Prepare(Save& save, bool keep_old) {
  if (!save.Ok()) {
    return false;
  }
  save.facts = GatherFacts(save);
  if (ChooseReplacement(save.facts) != Replacement::kInPlace) {
    save.copy = MakeCopy(save, save.content, save.durability);
    if (!save.Ok()) {
      return false;
    }
    save.facts.copy_faithful = save.copy.has_value();
  }
  save.how = ChooseReplacement(save.facts);
  if (save.how == Replacement::kInPlace) {
    return PrepareInPlace(save);
  }
  if (keep_old && save.how == Replacement::kRenameOver) {
    KeepOldContent(save);
  }
  return true;
}

// The new content over the old, cut to its length and on the disk, the
// backup kept meanwhile; on a failure the old content goes back.
bool WriteInPlace(Save& save) {
  if (!save.backup->Keep()) {
    save.Fail("cannot keep the backup of the old content: " + Reason(errno));
    return false;
  }
  if (WriteWhole(save.file.Get(), save.content) &&
      ::ftruncate(save.file.Get(), static_cast<off_t>(save.content.size())) == 0 &&
      ::fsync(save.file.Get()) == 0) {
    save.replaced = true;
    return true;
  }
  const int error_number = errno;
  if (save.backup->CopyBackTo(save.file.Get())) {
    save.backup->Remove();
    save.Fail(error_number);
  } else {
    save.Fail(Reason(error_number) + "; the old content is kept in " + save.backup->Path());
  }
  return false;
}

bool RenameRefused(int error_number) {
  return error_number == EPERM || error_number == EBUSY || error_number == EXDEV;
}

bool Replace(Save& save) {
  switch (save.how) {
    case Replacement::kNameNew: {
      struct stat folder {};
      const bool folder_known = ::fstat(save.folder.Get(), &folder) == 0;
      save.replaced = save.copy->TakeNewName(save.name);
      if (save.replaced && folder_known) {
        detail::NoteChange(save.folder.Get(), folder, save.name);
      }
      break;
    }
    case Replacement::kRenameOver: {
      struct stat folder {};
      const bool folder_known = ::fstat(save.file_folder.Get(), &folder) == 0;
      save.replaced = save.copy->RenameOver(save.file_name);
      if (save.replaced && folder_known) {
        detail::NoteChange(save.file_folder.Get(), folder, std::nullopt);
      }
      if (!save.replaced && RenameRefused(errno)) {
        save.facts.rename_refused = true;
        save.how = ChooseReplacement(save.facts);
        save.copy.reset();
        return PrepareInPlace(save) && WriteInPlace(save);
      }
      break;
    }
    case Replacement::kInPlace:
      return WriteInPlace(save);
  }
  if (!save.replaced) {
    save.Fail(errno);
  }
  return save.replaced;
}

// A renamed-over file back from its old content, as a new copy renamed over.
bool PutBackRenamed(Save& save) {
  struct stat old {};
  if (!save.old_content || ::fstat(save.old_content.Get(), &old) != 0) {
    return false;
  }
  std::optional<TemporaryFile> copy =
      TemporaryFile::Make(save.file_folder.Get(), save.file_name, 0600);
  return copy && TakeOverAttributes(copy->Fd(), save.info) &&
         detail::CopyContent(save.old_content.Get(), copy->Fd(),
                             static_cast<std::uint64_t>(old.st_size)) &&
         copy->RenameOver(save.file_name);
}

// After a later writer of the same commit failed.
void PutBack(Save& save) {
  if (!save.replaced) {
    return;
  }
  bool put_back = false;
  switch (save.how) {
    case Replacement::kNameNew: {
      struct stat entry {};
      struct stat made {};
      put_back =
          ::fstatat(save.folder.Get(), save.name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
          ::fstat(save.copy->Fd(), &made) == 0 && SameInode(entry, made) &&
          ::unlinkat(save.folder.Get(), save.name.c_str(), 0) == 0;
      detail::NoteRemoval();
      break;
    }
    case Replacement::kRenameOver:
      put_back = PutBackRenamed(save);
      break;
    case Replacement::kInPlace:
      if (save.backup->CopyBackTo(save.file.Get())) {
        save.backup->Remove();
      } else {
        save.Fail("the old content could not be put back; it is kept in " + save.backup->Path());
      }
      return;
  }
  if (!put_back) {
    save.Fail("the old content could not be put back after another file failed");
  }
}

// Once every file of the commit is replaced.
void Finish(Save& save) {
  if (save.backup) {
    save.backup->Remove();
  }
}

// A file made through a link to a missing file goes again unless saved.
void RemoveMadeThroughLink(Save& save) {
  struct stat entry {};
  if (save.made_through_link && !save.replaced && save.file_folder &&
      ::fstatat(save.file_folder.Get(), save.file_name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
      SameInode(entry, save.info) && entry.st_size == 0) {
    ::unlinkat(save.file_folder.Get(), save.file_name.c_str(), 0);
  }
}

void Discard(Save& save) {
  RemoveMadeThroughLink(save);
  save.copy.reset();
  save.backup.reset();
  save.old_content.Reset();
  save.file.Reset();
  save.content = {};
  save.finished = true;
}

}  // namespace

SafeWriter::SafeWriter(std::string_view name, Durability durability)
    : save_(std::make_unique<Save>()) {
  PrepareProcess();
  save_->durability = durability;
  detail::OpenTarget(*save_, name);
}

SafeWriter::~SafeWriter() {
  Discard(*save_);
}

bool SafeWriter::Ok() const {
  return save_->Ok();
}

const std::string& SafeWriter::Error() const {
  return save_->error;
}

std::optional<FileIdentity> SafeWriter::Identity() const {
  if (!save_->file) {
    return std::nullopt;
  }
  return FileIdentity{save_->info.st_dev, save_->info.st_ino};
}

bool SafeWriter::Write(std::span<const std::uint8_t> bytes) {
  if (!Ok() || save_->finished) {
    return false;
  }
  try {
    save_->content.insert(save_->content.end(), bytes.begin(), bytes.end());
  } catch (const std::bad_alloc&) {
    save_->Fail(ENOMEM);
  }
  return Ok();
}

bool SafeWriter::Write(std::string_view text) {
  return Write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool SafeWriter::WriteByte(std::uint8_t byte) {
  return Write(std::span(&byte, 1));
}

bool SafeWriter::Commit() {
  SafeWriter* const self = this;
  return CommitTogether(std::span(&self, 1));
}

bool CommitTogether(std::span<SafeWriter* const> writers) {
  const auto discard_all = [&] {
    for (SafeWriter* writer : writers) {
      Discard(*writer->save_);
    }
  };
  const bool pair = writers.size() > 1;
  for (SafeWriter* writer : writers) {
    if (writer->save_->finished || !Prepare(*writer->save_, pair)) {
      discard_all();
      return false;
    }
  }
  const pc::detail::StopSignalsHeld held;
  for (std::size_t i = 0; i < writers.size(); ++i) {
    if (!Replace(*writers[i]->save_)) {
      while (i-- > 0) {
        PutBack(*writers[i]->save_);
      }
      discard_all();
      return false;
    }
  }
  for (SafeWriter* writer : writers) {
    Finish(*writer->save_);
  }
  discard_all();
  return true;
}

bool WriteAll(std::string_view name, std::span<const std::uint8_t> bytes, std::string* error,
              Durability durability) {
  SafeWriter writer(name, durability);
  writer.Write(bytes);
  const bool saved = writer.Commit();
  if (!saved && error) {
    *error = writer.Error();
  }
  return saved;
}

void IgnoreFileSizeSignal() {
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace pc::dos
