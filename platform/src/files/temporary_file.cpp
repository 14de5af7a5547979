#include "files/temporary_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <random>

#include "files/file_calls.h"
#include "stop_signals.h"

namespace pc::dos::detail {

namespace {

// Named temporary files: the stop-signal handler removes them. A slot's
// folder and name are complete before it is marked used.
struct NamedSlot {
  int folder;
  char name[NAME_MAX + 1];
  volatile std::sig_atomic_t used;
};
std::array<NamedSlot, 8> g_named{};

void RemoveNamedTemporaries() {
  for (NamedSlot& slot : g_named) {
    if (slot.used) {
      ::unlinkat(slot.folder, slot.name, 0);
    }
  }
}

// The slot that now holds the name, or -1 when none is free.
int RegisterNamed(int folder, const std::string& name) {
  pc::detail::RunOnStopSignal(RemoveNamedTemporaries);
  for (std::size_t i = 0; i < g_named.size(); ++i) {
    NamedSlot& slot = g_named[i];
    if (!slot.used) {
      slot.folder = folder;
      std::memcpy(slot.name, name.c_str(), name.size() + 1);
      slot.used = 1;
      return static_cast<int>(i);
    }
  }
  return -1;
}

void UnregisterNamed(int slot) {
  if (slot >= 0) {
    g_named[static_cast<std::size_t>(slot)].used = 0;
  }
}

constexpr int kNameTries = 100;

// An unnamed file takes a name through its /proc link; without /proc none
// can, so none is made.
bool CanNameUnnamedFiles() {
  static const bool can = ::access("/proc/self/fd", X_OK) == 0;
  return can;
}

std::string ProcLink(int fd) {
  return "/proc/self/fd/" + std::to_string(fd);
}

bool NoUnnamedFiles(int error_number) {
  return error_number == EOPNOTSUPP || error_number == EISDIR || error_number == EINVAL;
}

// A name no entry is likely to have yet: `prefix`, `stem` cut short where the
// whole would be longer than a name may be, '.' and six random letters.
std::string UniqueName(std::string_view prefix, std::string_view stem) {
  static std::minstd_rand random(static_cast<unsigned>(::getpid()) ^
                                 static_cast<unsigned>(std::time(nullptr)));
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr std::size_t kRandomLetters = 6;
  const std::size_t longest_stem = NAME_MAX - kRandomLetters - 1 - prefix.size();
  std::string name(prefix);
  name += stem.substr(0, longest_stem);
  name += '.';
  for (std::size_t i = 0; i < kRandomLetters; ++i) {
    name += kLetters[random() % (sizeof kLetters - 1)];
  }
  return name;
}

}  // namespace

std::optional<TemporaryFile> TemporaryFile::Make(int folder, std::string_view stem, mode_t mode) {
  UniqueFd own_folder(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
  if (!own_folder) {
    return std::nullopt;
  }
  if (CanNameUnnamedFiles()) {
    UniqueFd fd(Calls().openat(own_folder.Get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
    if (fd) {
      return TemporaryFile(std::move(own_folder), std::move(fd), stem, {}, -1);
    }
    if (!NoUnnamedFiles(errno)) {
      return std::nullopt;
    }
  }
  const pc::detail::StopSignalsHeld held;
  for (int tries = 0; tries < kNameTries; ++tries) {
    std::string hidden = UniqueName(".", stem);
    UniqueFd fd(::openat(own_folder.Get(), hidden.c_str(),
                         O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
    if (fd) {
      const int slot = RegisterNamed(own_folder.Get(), hidden);
      if (slot < 0) {
        ::unlinkat(own_folder.Get(), hidden.c_str(), 0);
        errno = EMFILE;
        return std::nullopt;
      }
      return TemporaryFile(std::move(own_folder), std::move(fd), stem, std::move(hidden), slot);
    }
    if (errno != EEXIST) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

TemporaryFile::TemporaryFile(UniqueFd folder, UniqueFd fd, std::string_view stem,
                             std::string hidden, int slot)
    : folder_(std::move(folder)),
      fd_(std::move(fd)),
      stem_(stem),
      hidden_(std::move(hidden)),
      slot_(slot) {}

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : folder_(std::move(other.folder_)),
      fd_(std::move(other.fd_)),
      stem_(std::move(other.stem_)),
      hidden_(std::exchange(other.hidden_, {})),
      slot_(std::exchange(other.slot_, -1)) {}

TemporaryFile& TemporaryFile::operator=(TemporaryFile&& other) noexcept {
  if (this != &other) {
    DropName();
    folder_ = std::move(other.folder_);
    fd_ = std::move(other.fd_);
    stem_ = std::move(other.stem_);
    hidden_ = std::exchange(other.hidden_, {});
    slot_ = std::exchange(other.slot_, -1);
  }
  return *this;
}

TemporaryFile::~TemporaryFile() {
  DropName();
}

void TemporaryFile::DropName() {
  if (!hidden_.empty()) {
    ::unlinkat(folder_.Get(), hidden_.c_str(), 0);
    ForgetName();
  }
}

void TemporaryFile::ForgetName() {
  UnregisterNamed(slot_);
  hidden_.clear();
  slot_ = -1;
}

bool TemporaryFile::LinkUnnamed(const std::string& name) {
  return Calls().linkat(AT_FDCWD, ProcLink(fd_.Get()).c_str(), folder_.Get(), name.c_str(),
                        AT_SYMLINK_FOLLOW) == 0;
}

bool TemporaryFile::LinkAs(const std::string& name) {
  if (hidden_.empty()) {
    return LinkUnnamed(name);
  }
  if (Calls().linkat(folder_.Get(), hidden_.c_str(), folder_.Get(), name.c_str(), 0) != 0) {
    return false;
  }
  DropName();
  return true;
}

std::optional<std::string> TemporaryFile::LinkUnderUniqueName(std::string_view prefix) {
  for (int tries = 0; tries < kNameTries; ++tries) {
    std::string name = UniqueName(prefix, stem_);
    if (LinkAs(name)) {
      return name;
    }
    if (errno != EEXIST) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

bool TemporaryFile::TakeNewName(const std::string& name) {
  if (!hidden_.empty()) {
    return RenameOver(name);
  }
  if (LinkUnnamed(name)) {
    return true;
  }
  return errno == EEXIST && RenameOver(name);
}

bool TemporaryFile::RenameOver(const std::string& name) {
  if (hidden_.empty()) {
    // A rename needs a name to take the file from.
    const std::optional<std::string> beside = LinkUnderUniqueName(".");
    if (!beside) {
      return false;
    }
    if (Calls().renameat(folder_.Get(), beside->c_str(), folder_.Get(), name.c_str()) != 0) {
      const int error_number = errno;
      ::unlinkat(folder_.Get(), beside->c_str(), 0);
      errno = error_number;
      return false;
    }
    return true;
  }
  if (Calls().renameat(folder_.Get(), hidden_.c_str(), folder_.Get(), name.c_str()) != 0) {
    return false;
  }
  ForgetName();
  return true;
}

}  // namespace pc::dos::detail
