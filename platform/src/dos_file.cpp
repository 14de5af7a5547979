// DOS names on a case-sensitive file system, and saves that act as plain
// writes but never leave a partial file behind.
#include "pc/dos_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <random>
#include <system_error>
#include <utility>

#include "ascii.h"
#include "stop_signals.h"

namespace pc::dos {

namespace fs = std::filesystem;

namespace {

std::string Reason(int error_number) {
  return std::strerror(error_number);
}

std::string WithSlashes(std::string_view name) {
  std::string path(name);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// No file name holds a NUL byte.
bool HasNul(std::string_view name) {
  return name.find('\0') != std::string_view::npos;
}

// The status of the link itself is asked for, so a symbolic link whose target is missing still
// counts as an entry.
bool EntryExists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// The entry of `folder` named `component`: the exact name when it exists, else
// the first (in name order) whose name matches ignoring case.
std::optional<fs::path> FindInFolder(const fs::path& folder, const std::string& component) {
  const fs::path exact = folder / component;
  if (component == "." || component == ".." || EntryExists(exact)) {
    return exact;
  }
  // Plain readdir: a folder of many files is scanned for every name it lacks.
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.empty() ? "." : folder.c_str()),
                                                closedir);
  if (!dir) {
    return std::nullopt;
  }
  // Directory order is arbitrary, so the smallest matching name is kept to give a stable answer.
  // With README and Readme on disk, "readme" finds README, as 'E' sorts before 'e'.
  std::optional<std::string> best;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string_view entry_name = entry->d_name;
    if (detail::EqualIgnoringCase(entry_name, component) && (!best || entry_name < *best)) {
      best = entry_name;
    }
  }
  if (!best) {
    return std::nullopt;
  }
  return folder / *best;
}

// Walks the folders of `path` ignoring case; the last component as well when
// `include_last`, otherwise it is kept as typed.
std::optional<fs::path> ResolveFolders(const fs::path& path, bool include_last) {
  // Empty for a relative path, and FindInFolder then reads the current folder.
  fs::path result = path.root_path();
  std::vector<std::string> parts;
  for (const fs::path& part : path.relative_path()) {
    if (!part.empty()) {
      parts.push_back(part.string());
    }
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // The last name may be missing here, but each folder before it must be found.
    if (i + 1 == parts.size() && !include_last) {
      return result / parts[i];
    }
    std::optional<fs::path> found = FindInFolder(result, parts[i]);
    if (!found) {
      return std::nullopt;
    }
    result = *found;
  }
  return result;
}

bool IsFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// The entry of any kind `path` names, its folders and name found ignoring case.
std::optional<fs::path> FindEntry(const fs::path& path) {
  // A name spelled as on disk is settled here without reading any folder.
  if (EntryExists(path)) {
    return path;
  }
  return ResolveFolders(path, true);
}

}  // namespace

// Gives nothing for a folder as well as for a missing name, so callers that must tell the two
// apart look again themselves.
std::optional<fs::path> Find(std::string_view name) {
  const fs::path path = WithSlashes(name);
  if (path.empty() || path.filename().empty() || HasNul(name)) {
    return std::nullopt;
  }
  std::optional<fs::path> found = FindEntry(path);
  if (!found || IsFolder(*found)) {
    return std::nullopt;
  }
  return found;
}

fs::path Resolve(std::string_view name) {
  const fs::path typed = WithSlashes(name);
  if (typed.filename().empty() || HasNul(name)) {
    return typed;
  }
  if (std::optional<fs::path> entry = FindEntry(typed)) {
    return *entry;
  }
  // No entry has this name. The folders are still matched ignoring case, so a new file lands in
  // the existing folder; if one of them is missing too, the typed path is kept and opening it
  // reports the error.
  return ResolveFolders(typed, false).value_or(typed);
}

// Opens the file rather than looking for its name, so a file the user may not read counts as
// absent.
bool Exists(std::string_view name) {
  InputFile file(name);
  return file.IsOpen();
}

std::optional<std::uintmax_t> Size(std::string_view name) {
  const std::optional<fs::path> path = Find(name);
  if (!path) {
    return std::nullopt;
  }
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(*path, ec);
  if (ec) {
    return std::nullopt;
  }
  return size;
}

std::optional<std::vector<std::uint8_t>> ReadAll(std::string_view name, std::string* error) {
  InputFile file(name);
  if (!file.IsOpen()) {
    if (error) {
      *error = file.Error();
    }
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  // The size only saves reallocations. The loop below decides how much is read, so a pipe, or a
  // file that changes length meanwhile, works too.
  if (const std::optional<std::uint64_t> size = file.RegularSize()) {
    bytes.reserve(static_cast<std::size_t>(*size));
  }
  std::uint8_t chunk[65536];
  for (;;) {
    const std::size_t got = file.Read(chunk);
    bytes.insert(bytes.end(), chunk, chunk + got);
    // fread comes up short only at the end or on an error; Failed() below tells which.
    if (got < sizeof chunk) {
      break;
    }
  }
  if (file.Failed()) {
    if (error) {
      *error = Reason(EIO);
    }
    return std::nullopt;
  }
  return bytes;
}

InputFile::InputFile(std::string_view name) {
  const std::optional<fs::path> path = Find(name);
  if (!path) {
    // Find gives nothing for folders and missing names alike, so a second walk picks the right
    // reason.
    const std::optional<fs::path> entry = ResolveFolders(WithSlashes(name), true);
    error_ = Reason(entry && IsFolder(*entry) ? EISDIR : ENOENT);
    return;
  }
  file_ = std::fopen(path->c_str(), "rb");
  if (!file_) {
    error_ = Reason(errno);
  }
}

// The source is left with a null file, so the handle is closed once only.
InputFile::InputFile(InputFile&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)), error_(std::move(other.error_)) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    if (file_) {
      std::fclose(file_);
    }
    file_ = std::exchange(other.file_, nullptr);
    error_ = std::move(other.error_);
  }
  return *this;
}

InputFile::~InputFile() {
  if (file_) {
    std::fclose(file_);
  }
}

std::size_t InputFile::Read(std::span<std::uint8_t> out) {
  if (!file_ || out.empty()) {
    return 0;
  }
  return std::fread(out.data(), 1, out.size(), file_);
}

int InputFile::ReadByte() {
  return file_ ? std::fgetc(file_) : -1;
}

bool InputFile::Seek(long offset, int whence) {
  return file_ && std::fseek(file_, offset, whence) == 0;
}

bool InputFile::Failed() const {
  // A file that never opened counts as failed too, so a loop that read nothing from it is not
  // taken for an empty file.
  return !file_ || std::ferror(file_) != 0;
}

std::optional<std::uint64_t> InputFile::RegularSize() const {
  struct stat info {};
  if (!file_ || ::fstat(::fileno(file_), &info) != 0 || !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(info.st_size);
}

// Call it before reading from a pipe: the copy starts at the current position, and bytes already
// taken are not in it.
bool InputFile::MakeRewindable() {
  if (!file_) {
    return false;
  }
  // A seek by zero moves nothing but fails on a pipe, which makes it a test for seeking. A
  // seekable file keeps its position; a copy ends up at its start.
  if (std::fseek(file_, 0, SEEK_CUR) == 0) {
    return true;
  }
  std::FILE* copy = std::tmpfile();
  if (!copy) {
    error_ = Reason(errno);
    return false;
  }
  std::array<char, 65536> piece;
  std::size_t got = 0;
  while ((got = std::fread(piece.data(), 1, piece.size(), file_)) > 0) {
    if (std::fwrite(piece.data(), 1, got, copy) != got) {
      error_ = Reason(errno);
      std::fclose(copy);
      return false;
    }
  }
  // Writes to the copy are buffered, so a full disk may show only at the flush.
  if (std::ferror(file_) || std::fflush(copy) != 0 || std::fseek(copy, 0, SEEK_SET) != 0) {
    error_ = Reason(std::ferror(file_) ? EIO : errno);
    std::fclose(copy);
    return false;
  }
  std::fclose(std::exchange(file_, copy));
  return true;
}

namespace {

// Temporary files not yet renamed over their targets: the stop-signal
// handler removes them. A slot's path is complete before it is marked used.
struct TemporarySlot {
  // A fixed array, because a signal handler can interrupt an allocation and must not depend on a
  // std::string being intact.
  char path[PATH_MAX];
  volatile std::sig_atomic_t used;
};
std::array<TemporarySlot, 8> g_temporaries{};

// Runs inside the signal handler, so it may only make calls allowed there, as unlink is.
void RemoveTemporaries() {
  for (TemporarySlot& slot : g_temporaries) {
    if (slot.used) {
      ::unlink(slot.path);
    }
  }
}

// The slot that now holds `path`, or -1 when none is free.
int RegisterTemporary(const std::string& path) {
  // A path of exactly PATH_MAX characters is refused as well, since the copy below includes the
  // closing NUL.
  if (path.size() >= PATH_MAX) {
    return -1;
  }
  for (std::size_t i = 0; i < g_temporaries.size(); ++i) {
    TemporarySlot& slot = g_temporaries[i];
    if (!slot.used) {
      std::memcpy(slot.path, path.c_str(), path.size() + 1);
      slot.used = 1;
      return static_cast<int>(i);
    }
  }
  return -1;
}

void UnregisterTemporary(int slot) {
  g_temporaries[static_cast<std::size_t>(slot)].used = 0;
}

// Stop signals remove temporary files, and a file-size limit fails a write
// with EFBIG instead of ending the process.
void PrepareProcess() {
  pc::detail::RunOnStopSignal(RemoveTemporaries);
  struct sigaction current {};
  // Only the default action is replaced; a handler the program has set itself stays.
  if (sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
    std::signal(SIGXFSZ, SIG_IGN);
  }
}

// A name beside `target` that no entry has yet: ".NAME." and six letters,
// NAME cut short where the whole would be longer than a name may be.
std::string HiddenNameBeside(const fs::path& target) {
  static std::minstd_rand random(static_cast<unsigned>(::getpid()) ^
                                 static_cast<unsigned>(std::time(nullptr)));
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr std::size_t kRandomLetters = 6;
  // The 2 stands for the two dots. With a NAME_MAX of 255 the stem may have 247 characters: 1 +
  // 247 + 1 + 6 = 255.
  constexpr std::size_t kLongestStem = NAME_MAX - kRandomLetters - 2;
  std::string name = ".";
  name += target.filename().string().substr(0, kLongestStem);
  name += '.';
  for (std::size_t i = 0; i < kRandomLetters; ++i) {
    // sizeof counts the closing NUL of the literal, which must not be picked.
    name += kLetters[random() % (sizeof kLetters - 1)];
  }
  return (target.parent_path() / name).string();
}

constexpr int kNameTries = 100;

// The file a write to `path` reaches: symbolic links followed (a link to a
// missing file gives that file's name). Empty with errno set on failure.
fs::path FollowLinks(fs::path path) {
  constexpr int kMaxLinks = 40;
  // The bound ends a circle of links, which would otherwise be followed for ever.
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
      return errno == ENOENT ? path : fs::path();
    }
    if (!S_ISLNK(info.st_mode)) {
      return path;
    }
    std::string link(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
    if (length < 0) {
      return {};
    }
    link.resize(static_cast<std::size_t>(length));
    // A relative link counts from the folder that holds the link, not from the current folder.
    path = path.parent_path() / link;  // an absolute link replaces it all
  }
  errno = ELOOP;
  return {};
}

bool HasExtendedAttributes(int fd) {
  const ssize_t length = ::flistxattr(fd, nullptr, 0);
  // ENOTSUP means the file system has no such attributes. Any other error counts as having some,
  // which leads to the write in place, where they cannot be lost.
  return length > 0 || (length < 0 && errno != ENOTSUP);
}

// pwrite may take only part of the bytes, so the rest is sent again from the new offset. After a
// signal the same piece is tried again.
bool WriteWhole(int fd, std::span<const std::uint8_t> bytes, off_t offset) {
  while (!bytes.empty()) {
    const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
    offset += written;
  }
  return true;
}

constexpr const char* kNotRegular = "Not a regular file";

}  // namespace

SafeWriter::SafeWriter(std::string_view name, Durability durability) : durability_(durability) {
  PrepareProcess();
  if (HasNul(name)) {
    Fail(EINVAL);
    return;
  }
  const fs::path resolved = Resolve(name);
  if (resolved.filename().empty()) {
    Fail(EISDIR);
    return;
  }
  // With links followed, the later rename replaces the file itself and not the link to it.
  target_ = FollowLinks(resolved);
  if (target_.empty()) {
    Fail(errno);
    return;
  }
  struct stat info {};
  if (::stat(target_.c_str(), &info) != 0) {
    if (errno != ENOENT) {
      Fail(errno);
      return;
    }
    // For a new file only the folder can be checked. target_fd_ stays -1, which marks a new file
    // in all later steps.
    const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
      Fail(errno);
    }
    return;
  }
  if (S_ISDIR(info.st_mode)) {
    Fail(EISDIR);
    return;
  }
  if (!S_ISREG(info.st_mode)) {
    error_ = kNotRegular;
    return;
  }
  // Opened without O_TRUNC, so the old content survives until the commit. O_NONBLOCK keeps the
  // open from hanging should the name have become a pipe since the stat.
  target_fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (target_fd_ < 0) {
    Fail(errno);
    return;
  }
  // Asks the open descriptor again, because the name may have come to mean another file since the
  // stat. Later steps rely on this information.
  if (::fstat(target_fd_, &target_info_) != 0 || !S_ISREG(target_info_.st_mode)) {
    error_ = kNotRegular;
  }
}

SafeWriter::~SafeWriter() {
  Discard();
}

void SafeWriter::Fail(int error_number) {
  // Later failures are often results of the first, so only the first is kept. An error number of 0
  // would read as success, so it becomes EIO.
  if (Ok()) {
    error_ = Reason(error_number ? error_number : EIO);
  }
}

bool SafeWriter::Write(std::span<const std::uint8_t> bytes) {
  if (!Ok() || finished_) {
    return false;
  }
  try {
    content_.insert(content_.end(), bytes.begin(), bytes.end());
  } catch (const std::bad_alloc&) {
    Fail(ENOMEM);
  }
  return Ok();
}

bool SafeWriter::Write(std::string_view text) {
  return Write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool SafeWriter::WriteByte(std::uint8_t byte) {
  return Write(std::span(&byte, 1));
}

// A group of one: no later writer can fail, so no second name is made for the old file.
bool SafeWriter::Commit() {
  SafeWriter* const self = this;
  return CommitTogether(std::span(&self, 1));
}

bool SafeWriter::RenamedOverIsPlain() const {
  return target_fd_ < 0 || (target_info_.st_nlink == 1 && target_info_.st_uid == ::geteuid() &&
                            !HasExtendedAttributes(target_fd_));
}

// Creates, registers and fills the new content's file. kNotMade is returned only when an existing
// file is being replaced, because only that one can be written in place instead.
SafeWriter::Temporary SafeWriter::MakeTemporary() {
  const bool replacing = target_fd_ >= 0;
  int fd = -1;
  std::string path;
  {
    // A stop signal between creating the file and registering it would leave a file the handler
    // does not know of.
    const pc::detail::StopSignalsHeld held;
    for (int tries = 0; fd < 0 && tries < kNameTries; ++tries) {
      path = HiddenNameBeside(target_);
      // O_EXCL turns a taken name into EEXIST and another try. 0600 keeps others out until the old
      // file's permissions are copied; 0666 lets the umask decide, as for any new file.
      fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
      if (fd < 0 && errno != EEXIST) {
        break;
      }
    }
    if (fd < 0) {
      if (replacing) {
        return Temporary::kNotMade;
      }
      Fail(errno);
      return Temporary::kFailed;
    }
    temporary_slot_ = RegisterTemporary(path);
    if (temporary_slot_ < 0) {
      ::close(fd);
      ::unlink(path.c_str());
      Fail(EMFILE);
      return Temporary::kFailed;
    }
  }
  temporary_ = path;
  if (replacing && !TakeOverAttributes(fd)) {
    ::close(fd);
    DropTemporary();
    return Temporary::kNotMade;
  }
  const bool written =
      WriteWhole(fd, content_, 0) && (durability_ != Durability::kFlushed || ::fsync(fd) == 0);
  // Saved at once, since close may change errno.
  const int error_number = errno;
  if (::close(fd) != 0 && written) {
    Fail(errno);
  } else if (!written) {
    Fail(error_number);
  }
  return Ok() ? Temporary::kMade : Temporary::kFailed;
}

bool SafeWriter::TakeOverAttributes(int fd) const {
  const mode_t mode = target_info_.st_mode & 07777;
  struct stat made {};
  if (::fstat(fd, &made) != 0) {
    return false;
  }
  // The group comes before the mode, because changing the group can clear the set-user-ID and
  // set-group-ID bits. An owner of -1 leaves the owner alone.
  if (made.st_gid != target_info_.st_gid &&
      ::fchown(fd, static_cast<uid_t>(-1), target_info_.st_gid) != 0) {
    return false;
  }
  if (::fchmod(fd, mode) != 0 || ::fstat(fd, &made) != 0) {
    return false;
  }
  // Checked again because the system may drop bits without an error, and a new file can inherit
  // attributes from its folder.
  return (made.st_mode & 07777) == mode && made.st_gid == target_info_.st_gid &&
         !HasExtendedAttributes(fd);
}

bool SafeWriter::ReserveInPlace() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      content_.size() > limit.rlim_cur) {
    Fail(EFBIG);
    return false;
  }
  // Claims the disk blocks without changing the visible length, so a full disk fails here while
  // the old content is whole. A length of 0 would be an error, and a file system without this call
  // goes on unreserved.
  if (!content_.empty() &&
      ::fallocate(target_fd_, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(content_.size())) != 0 &&
      errno != EOPNOTSUPP && errno != ENOSYS) {
    Fail(errno);
    return false;
  }
  return true;
}

// Changes nothing in the target's content, so a whole group can be prepared and still be given up.
bool SafeWriter::Prepare() {
  if (!Ok()) {
    return false;
  }
  if (RenamedOverIsPlain()) {
    switch (MakeTemporary()) {
      case Temporary::kMade:
        return true;
      case Temporary::kFailed:
        return false;
      case Temporary::kNotMade:
        break;
    }
  }
  // Reached only with an existing file open, as a new file either gets its temporary file or
  // fails.
  return ReserveInPlace();
}

bool SafeWriter::Replace(bool keep_old) {
  // An empty temporary path is the sign that Prepare chose the write in place.
  return temporary_.empty() ? WriteInPlace() : RenameOver(keep_old);
}

bool SafeWriter::RenameOver(bool keep_old) {
  if (keep_old && target_fd_ >= 0) {
    for (int tries = 0; old_.empty() && tries < kNameTries; ++tries) {
      const std::string name = HiddenNameBeside(target_);
      // A hard link gives the old file a second name, so it outlives the rename that takes its
      // first one.
      if (::link(target_.c_str(), name.c_str()) == 0) {
        old_ = name;
      } else if (errno != EEXIST) {
        break;
      }
    }
  }
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    Fail(errno);
    return false;
  }
  UnregisterTemporary(temporary_slot_);
  temporary_.clear();
  return true;
}

bool SafeWriter::WriteInPlace() {
  // The file is cut after writing: 10 new bytes over 25 old ones leave 15 stale bytes until
  // ftruncate removes them.
  if (!WriteWhole(target_fd_, content_, 0) ||
      ::ftruncate(target_fd_, static_cast<off_t>(content_.size())) != 0 ||
      (durability_ == Durability::kFlushed && ::fsync(target_fd_) != 0)) {
    Fail(errno);
    return false;
  }
  return true;
}

// Undoes RenameOver: the old file is renamed back over the new one, or a file that was new is
// deleted. A target written in place meets neither condition and is left alone.
void SafeWriter::PutBackOld() {
  if (!old_.empty()) {
    if (::rename(old_.c_str(), target_.c_str()) == 0) {
      old_.clear();
    }
  } else if (target_fd_ < 0) {
    ::unlink(target_.c_str());
  }
}

void SafeWriter::DropTemporary() {
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    // Freed only after the unlink, so a stop signal in between at worst removes a name already
    // gone.
    UnregisterTemporary(temporary_slot_);
    temporary_.clear();
  }
}

// Also runs after success, when only the second name and the descriptor remain to be cleared. It
// can run twice, as the destructor calls it again, and it leaves the error for the caller to read.
void SafeWriter::Discard() {
  DropTemporary();
  if (!old_.empty()) {
    ::unlink(old_.c_str());
    old_.clear();
  }
  if (target_fd_ >= 0) {
    ::close(target_fd_);
    target_fd_ = -1;
  }
  content_ = {};
  finished_ = true;
}

bool CommitTogether(std::span<SafeWriter* const> writers) {
  auto discard_all = [&] {
    for (SafeWriter* writer : writers) {
      writer->Discard();
    }
  };
  for (SafeWriter* writer : writers) {
    // A writer that has finished cannot be committed again, and one such writer stops the whole
    // group before any target is replaced.
    if (writer->finished_ || !writer->Prepare()) {
      discard_all();
      return false;
    }
  }
  // Renamed ones first: they can be put back if a later one fails.
  std::vector<SafeWriter*> order(writers.begin(), writers.end());
  std::stable_partition(order.begin(), order.end(),
                        [](const SafeWriter* writer) { return !writer->temporary_.empty(); });
  const bool keep_old = writers.size() > 1;
  // Lasts until the function returns, so a stop signal cannot end the program with some targets
  // replaced and others not.
  const pc::detail::StopSignalsHeld held;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (!order[i]->Replace(keep_old)) {
      for (std::size_t done = 0; done < i; ++done) {
        order[done]->PutBackOld();
      }
      discard_all();
      return false;
    }
  }
  // Must happen while signals are still held: the second names of old files are not in the
  // handler's list.
  discard_all();
  return true;
}

bool WriteAll(std::string_view name, std::span<const std::uint8_t> bytes, std::string* error,
              Durability durability) {
  SafeWriter writer(name, durability);
  // The result can be ignored, since Commit fails after a failed write and the error is kept.
  writer.Write(bytes);
  const bool saved = writer.Commit();
  if (!saved && error) {
    *error = writer.Error();
  }
  return saved;
}

namespace {

// What tells one file from another: device and inode of an existing file,
// else those of its folder and its name.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  std::string name;
  bool operator==(const FileIdentity&) const = default;
};

// Two spellings or hard links of an existing file give the same device and inode. For a new file
// these are its folder's, so the name is needed to tell it from others there.
std::optional<FileIdentity> IdentityOf(std::string_view name) {
  if (HasNul(name)) {
    return std::nullopt;
  }
  const fs::path resolved = Resolve(name);
  const fs::path path = resolved.filename().empty() ? fs::path() : FollowLinks(resolved);
  if (path.empty()) {
    return std::nullopt;
  }
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    return FileIdentity{info.st_dev, info.st_ino, {}};
  }
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (errno != ENOENT || ::stat(folder.c_str(), &info) != 0) {
    return std::nullopt;
  }
  return FileIdentity{info.st_dev, info.st_ino, path.filename().string()};
}

}  // namespace

bool SameFile(std::string_view a, std::string_view b) {
  const std::optional<FileIdentity> first = IdentityOf(a);
  // Two names without an identity would compare equal, so the first must have one.
  return first && first == IdentityOf(b);
}

}  // namespace pc::dos
