#include "files/backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>

#include "pc/state_folders.h"

namespace pc::dos::detail {

namespace fs = std::filesystem;

bool WriteAllAt(int fd, const std::uint8_t* bytes, std::size_t count, off_t offset) {
  while (count > 0) {
    const ssize_t written = ::pwrite(fd, bytes, count, offset);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    bytes += written;
    count -= static_cast<std::size_t>(written);
    offset += written;
  }
  return true;
}

// The first `size` bytes of `from` over those of `to`; a source that ends
// early fails with EIO.
bool CopyContent(int from, int to, std::uint64_t size) {
  std::array<std::uint8_t, 65536> piece;
  for (std::uint64_t done = 0; done < size;) {
    const auto offset = static_cast<off_t>(done);
    const ssize_t got =
        ::pread(from, piece.data(), std::min<std::uint64_t>(piece.size(), size - done), offset);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      errno = got == 0 ? EIO : errno;
      return false;
    }
    if (!WriteAllAt(to, piece.data(), static_cast<std::size_t>(got), offset)) {
      return false;
    }
    done += static_cast<std::uint64_t>(got);
  }
  return true;
}

std::optional<Backup> Backup::Make(int source, std::string_view stem, std::uint64_t size) {
  const std::optional<fs::path> path = StateFolder("tiletools/backup");
  if (!path) {
    errno = ENOENT;
    return std::nullopt;
  }
  std::string unused;
  MakeFolders(*path, &unused);  // a folder that could not be made fails the open with its reason
  UniqueFd folder(::open(path->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder) {
    return std::nullopt;
  }
  std::optional<TemporaryFile> file = TemporaryFile::Make(folder.Get(), stem, 0600);
  if (!file || !CopyContent(source, file->Fd(), size) || ::fsync(file->Fd()) != 0) {
    return std::nullopt;
  }
  return Backup(std::move(folder), path->string(), std::move(*file), size);
}

Backup::Backup(UniqueFd folder, std::string folder_path, TemporaryFile file, std::uint64_t size)
    : folder_(std::move(folder)),
      folder_path_(std::move(folder_path)),
      file_(std::move(file)),
      size_(size) {}

bool Backup::Keep() {
  std::optional<std::string> name = file_.LinkUnderUniqueName("");
  if (!name) {
    return false;
  }
  name_ = std::move(*name);
  return ::fsync(folder_.Get()) == 0;
}

bool Backup::CopyBackTo(int target) const {
  return CopyContent(file_.Fd(), target, size_) &&
         ::ftruncate(target, static_cast<off_t>(size_)) == 0 && ::fsync(target) == 0;
}

void Backup::Remove() {
  if (!name_.empty()) {
    ::unlinkat(folder_.Get(), name_.c_str(), 0);
    name_.clear();
  }
}

}  // namespace pc::dos::detail
