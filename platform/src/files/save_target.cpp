// The file a save writes: the kernel resolves the typed name and opens it as
// a plain write would, and tells where the file itself lies.
#include "files/save_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

#include "files/file_calls.h"
#include "files/names.h"

namespace pc::dos::detail {

namespace fs = std::filesystem;

using Save = SafeWriter::Save;

constexpr const char* kNotRegular = "Not a regular file";

std::string Reason(int error_number) {
  return std::strerror(error_number ? error_number : EIO);
}

bool SameInode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

namespace {

UniqueFd Duplicate(int fd) {
  return UniqueFd(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
}

}  // namespace

bool HasExtendedAttributes(int fd) {
  const ssize_t length = Calls().flistxattr(fd, nullptr, 0);
  return length > 0 || (length < 0 && errno != ENOTSUP);
}

namespace {

// The attribute bits statx tells, where the file system tells them.
std::uint64_t AttributesOf(int fd) {
  struct statx status {};
  if (::statx(fd, "", AT_EMPTY_PATH, STATX_TYPE, &status) != 0) {
    return 0;
  }
  return status.stx_attributes & status.stx_attributes_mask;
}

bool MayWriteIn(int folder) {
  return ::faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) == 0;
}

// The folder and name of the file itself: the name's own entry, when that is
// the file opened, or where the kernel found the file through a link.
void LocateFile(Save& save, const struct stat* entry) {
  if (entry && SameInode(*entry, save.info)) {
    save.file_folder = Duplicate(save.folder.Get());
    save.file_name = save.name;
    return;
  }
  std::array<char, PATH_MAX> where;
  const std::string link = "/proc/self/fd/" + std::to_string(save.file.Get());
  const ssize_t length = ::readlink(link.c_str(), where.data(), where.size());
  if (length <= 0 || where[0] != '/') {
    return;
  }
  const fs::path path(std::string(where.data(), static_cast<std::size_t>(length)));
  UniqueFd parent(::open(path.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  struct stat found {};
  if (parent &&
      ::fstatat(parent.Get(), path.filename().c_str(), &found, AT_SYMLINK_NOFOLLOW) == 0 &&
      SameInode(found, save.info)) {
    save.file_folder = std::move(parent);
    save.file_name = path.filename().string();
  }
}

// O_CREAT for an existing file too: the kernel's rules for files of others
// in sticky folders hold only for an open that may create. `entry` is the
// name's own entry, or nothing when it is a link.
void OpenExisting(Save& save, const struct stat* entry) {
  constexpr int kOpenForWriting = O_WRONLY | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
  save.file = UniqueFd(::openat(save.folder.Get(), save.name.c_str(), kOpenForWriting, 0666));
  if (!save.file) {
    save.Fail(errno);
    return;
  }
  if (::fstat(save.file.Get(), &save.info) != 0 || !S_ISREG(save.info.st_mode)) {
    save.Fail(kNotRegular);
    return;
  }
  LocateFile(save, entry);
}

}  // namespace

void OpenTarget(Save& save, std::string_view typed) {
  if (detail::HasNul(typed)) {
    save.Fail(EINVAL);
    return;
  }
  const fs::path path = Resolve(typed);
  if (path.filename().empty()) {
    save.Fail(EISDIR);
    return;
  }
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  save.folder = UniqueFd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!save.folder) {
    save.Fail(errno);
    return;
  }
  save.name = path.filename().string();
  struct stat entry {};
  if (::fstatat(save.folder.Get(), save.name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT || !MayWriteIn(save.folder.Get())) {
      save.Fail(errno);
    }
    return;
  }
  const bool link = S_ISLNK(entry.st_mode);
  struct stat info = entry;
  if (link && ::fstatat(save.folder.Get(), save.name.c_str(), &info, 0) != 0) {
    if (errno != ENOENT) {
      save.Fail(errno);
      return;
    }
    // A plain write through a link to a missing file makes the file it
    // names; so does this, leaving it empty until the save.
    OpenExisting(save, nullptr);
    save.made_through_link = save.Ok();
    return;
  }
  if (S_ISDIR(info.st_mode)) {
    save.Fail(EISDIR);
  } else if (!S_ISREG(info.st_mode)) {
    save.Fail(kNotRegular);
  } else {
    OpenExisting(save, link ? nullptr : &entry);
  }
}

Facts GatherFacts(const Save& save) {
  Facts facts;
  if (!save.file) {
    return facts;
  }
  facts.exists = true;
  facts.single_name = save.info.st_nlink == 1;
  facts.own = save.info.st_uid == ::geteuid();
  facts.extended_attributes = HasExtendedAttributes(save.file.Get());
  facts.mounted_over = (AttributesOf(save.file.Get()) & STATX_ATTR_MOUNT_ROOT) != 0;
  struct stat folder {};
  if (save.file_folder && ::fstat(save.file_folder.Get(), &folder) == 0) {
    facts.folder_known = true;
    facts.folder_writable = MayWriteIn(save.file_folder.Get());
    facts.folder_refuses_renames =
        (AttributesOf(save.file_folder.Get()) & (STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE)) != 0;
    facts.mounted_over = facts.mounted_over || folder.st_dev != save.info.st_dev;
  }
  return facts;
}

}  // namespace pc::dos::detail
