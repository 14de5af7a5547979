// DOS names on a case-sensitive file system, and saves that never leave a
// partial file behind.
#include "pc/dos_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

#include "ascii.h"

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
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
  if (ec) {
    return std::nullopt;
  }
  std::optional<std::string> best;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) {
      break;
    }
    const std::string entry = it->path().filename().string();
    if (detail::EqualIgnoringCase(entry, component) && (!best || entry < *best)) {
      best = entry;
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
  fs::path result = path.root_path();
  std::vector<std::string> parts;
  for (const fs::path& part : path.relative_path()) {
    if (!part.empty()) {
      parts.push_back(part.string());
    }
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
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

}  // namespace

std::optional<fs::path> Find(std::string_view name) {
  const fs::path path = WithSlashes(name);
  if (path.empty() || path.filename().empty()) {
    return std::nullopt;
  }
  if (EntryExists(path)) {
    return IsFolder(path) ? std::nullopt : std::optional<fs::path>(path);
  }
  std::optional<fs::path> found = ResolveFolders(path, true);
  if (!found || IsFolder(*found)) {
    return std::nullopt;
  }
  return found;
}

fs::path Resolve(std::string_view name) {
  if (std::optional<fs::path> found = Find(name)) {
    return *found;
  }
  const fs::path typed = WithSlashes(name);
  return ResolveFolders(typed, false).value_or(typed);
}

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

namespace {

// The whole file into a container of bytes, reserved once for its length.
template <typename Bytes>
std::optional<Bytes> ReadWhole(std::string_view name, std::string* error) {
  InputFile file(name);
  if (!file.IsOpen()) {
    if (error) {
      *error = file.Error();
    }
    return std::nullopt;
  }
  Bytes bytes;
  struct stat info {};
  if (fstat(fileno(file.Get()), &info) == 0 && info.st_size > 0) {
    bytes.reserve(static_cast<std::size_t>(info.st_size));
  }
  std::uint8_t chunk[65536];
  for (;;) {
    const std::size_t got = file.Read(chunk);
    bytes.insert(bytes.end(), chunk, chunk + got);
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

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadAll(std::string_view name, std::string* error) {
  return ReadWhole<std::vector<std::uint8_t>>(name, error);
}

std::optional<std::string> ReadText(std::string_view name, std::string* error) {
  return ReadWhole<std::string>(name, error);
}

InputFile::InputFile(std::string_view name) {
  const std::optional<fs::path> path = Find(name);
  if (!path) {
    const std::optional<fs::path> entry = ResolveFolders(WithSlashes(name), true);
    error_ = Reason(entry && IsFolder(*entry) ? EISDIR : ENOENT);
    return;
  }
  file_ = std::fopen(path->c_str(), "rb");
  if (!file_) {
    error_ = Reason(errno);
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

namespace {

// New files get the usual 0666 less the umask; a replaced file keeps its mode.
mode_t ModeFor(const fs::path& target) {
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0) {
    return existing.st_mode & 07777;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

SafeWriter::SafeWriter(std::string_view name) : target_(Resolve(name)) {
  if (target_.filename().empty()) {
    error_ = Reason(EISDIR);
    return;
  }
  const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
  std::string pattern = (folder / ("." + target_.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) {
    error_ = Reason(errno);
    return;
  }
  temporary_ = pattern;
  ::fchmod(fd, ModeFor(target_));
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    error_ = Reason(errno);
    ::close(fd);
  }
}

SafeWriter::~SafeWriter() {
  if (file_) {
    std::fclose(file_);
  }
  if (!temporary_.empty()) {
    std::error_code ec;
    fs::remove(temporary_, ec);
  }
}

bool SafeWriter::Write(std::span<const std::uint8_t> bytes) {
  if (!Ok() || bytes.empty()) {
    return Ok();
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    error_ = Reason(errno ? errno : EIO);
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
  if (!Ok()) {
    return false;
  }
  errno = 0;
  if (std::fflush(file_) != 0 || ::fsync(::fileno(file_)) != 0) {
    error_ = Reason(errno ? errno : EIO);
  }
  const int closed = std::fclose(file_);
  file_ = nullptr;
  if (closed != 0 && Ok()) {
    error_ = Reason(errno ? errno : EIO);
  }
  if (Ok() && std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error_ = Reason(errno);
  }
  if (!Ok()) {
    return false;
  }
  temporary_.clear();
  return true;
}

bool WriteAll(std::string_view name, std::span<const std::uint8_t> bytes, std::string* error) {
  SafeWriter writer(name);
  writer.Write(bytes);
  const bool saved = writer.Commit();
  if (!saved && error) {
    *error = writer.Error();
  }
  return saved;
}

}  // namespace pc::dos
