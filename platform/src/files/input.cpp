// Files read: opened by the name found whatever its case, and read no
// further than the caller can hold.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

#include "files/names.h"
#include "files/save_target.h"
#include "pc/dos_file.h"

namespace pc::dos {

namespace fs = std::filesystem;

namespace {

using detail::Reason;

// The status of the file the name finds, links followed.
std::optional<struct stat> StatusOf(std::string_view name) {
  const std::optional<fs::path> path = Find(name);
  struct stat info {};
  if (!path || ::stat(path->c_str(), &info) != 0) {
    return std::nullopt;
  }
  return info;
}

}  // namespace

bool Exists(std::string_view name) {
  return StatusOf(name).has_value();
}

std::optional<std::uintmax_t> Size(std::string_view name) {
  const std::optional<struct stat> info = StatusOf(name);
  if (!info || !S_ISREG(info->st_mode)) {
    return std::nullopt;
  }
  return static_cast<std::uintmax_t>(info->st_size);
}

std::optional<std::vector<std::uint8_t>> ReadAll(std::string_view name, std::size_t most_bytes,
                                                 std::string* error) {
  const auto fail = [&](const std::string& reason) {
    if (error) {
      *error = reason;
    }
    return std::nullopt;
  };
  InputFile file(name);
  if (!file.IsOpen()) {
    return fail(file.Error());
  }
  const std::string too_large = "larger than " + std::to_string(most_bytes) + " bytes";
  const std::optional<std::uint64_t> size = file.RegularSize();
  if (size && *size > most_bytes) {
    return fail(too_large);
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(size.value_or(0)));
  std::array<std::uint8_t, 65536> piece;
  for (;;) {
    // One byte past the bound tells a file that grew, or a pipe, too large.
    const std::size_t wanted = std::min(piece.size(), most_bytes + 1 - bytes.size());
    const std::size_t got = file.Read(std::span(piece.data(), wanted));
    if (got == 0) {
      break;
    }
    bytes.insert(bytes.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(got));
    if (bytes.size() > most_bytes) {
      return fail(too_large);
    }
  }
  if (file.Failed()) {
    return fail(Reason(EIO));
  }
  return bytes;
}

InputFile::InputFile(std::string_view name) {
  const std::optional<fs::path> path = Find(name);
  if (!path) {
    error_ = Reason(detail::NamesFolder(name) ? EISDIR : ENOENT);
    return;
  }
  // Opened without waiting, then read as usual: a FIFO that nothing writes
  // to reads as empty at once instead of holding the open for a writer.
  const int fd = ::open(path->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0) {
    file_ = ::fdopen(fd, "rb");
  }
  if (!file_) {
    error_ = Reason(errno);
    if (fd >= 0) {
      ::close(fd);
    }
  }
}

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
  return !file_ || std::ferror(file_) != 0;
}

std::optional<std::uint64_t> InputFile::RegularSize() const {
  struct stat info {};
  if (!file_ || ::fstat(::fileno(file_), &info) != 0 || !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(info.st_size);
}

std::optional<FileIdentity> InputFile::Identity() const {
  struct stat info {};
  if (!file_ || ::fstat(::fileno(file_), &info) != 0) {
    return std::nullopt;
  }
  return FileIdentity{info.st_dev, info.st_ino};
}

bool InputFile::MakeRewindable() {
  if (!file_) {
    return false;
  }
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
  if (std::ferror(file_) || std::fflush(copy) != 0 || std::fseek(copy, 0, SEEK_SET) != 0) {
    error_ = Reason(std::ferror(file_) ? EIO : errno);
    std::fclose(copy);
    return false;
  }
  std::fclose(std::exchange(file_, copy));
  return true;
}

}  // namespace pc::dos
