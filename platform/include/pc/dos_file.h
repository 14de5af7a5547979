// DOS-style file access: names found whatever the case of their letters,
// both separators, and saves that replace a file only once it is complete.
#pragma once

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

// Where a write to `name` goes: the existing file it finds, or the name as
// typed (with '\' read as '/') for a new file.
std::filesystem::path Resolve(std::string_view name);

bool Exists(std::string_view name);
std::optional<std::uintmax_t> Size(std::string_view name);

// The whole file, or nothing with `error` set to the reason.
std::optional<std::vector<std::uint8_t>> ReadAll(std::string_view name,
                                                 std::string* error = nullptr);
// The same as one string.
std::optional<std::string> ReadText(std::string_view name, std::string* error = nullptr);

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
  const std::string& Error() const { return error_; }  // why opening failed
  std::FILE* Get() const { return file_; }

  // Bytes read, at most out.size(); fewer at the end or on a read error.
  std::size_t Read(std::span<std::uint8_t> out);
  int ReadByte();  // 0..255, or -1 at the end or on a read error
  bool Seek(long offset, int whence);
  bool Failed() const;  // a read error happened (not just the end)

 private:
  std::FILE* file_ = nullptr;
  std::string error_;
};

// Writes a file by way of a temporary file in the same folder, renamed over
// the target by Commit() only when every byte was written and closed. Without
// a successful Commit() the temporary file is removed and the target is
// untouched.
class SafeWriter {
 public:
  explicit SafeWriter(std::string_view name);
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

  // Flushes, closes and renames over the target. False with Error() set when
  // anything failed; the old file, if any, is then intact.
  bool Commit();

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  std::FILE* file_ = nullptr;
  std::string error_;
};

// One-call save through SafeWriter.
bool WriteAll(std::string_view name, std::span<const std::uint8_t> bytes,
              std::string* error = nullptr);

}  // namespace pc::dos
