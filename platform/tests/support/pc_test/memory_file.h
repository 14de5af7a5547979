// A file in memory for fuzz targets, the same one for every input, and the
// /dev/fd name that opens it.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include "fuzz_check.h"

namespace pc::test {

class MemoryFile {
 public:
  explicit MemoryFile(const char* label)
      : fd_(memfd_create(label, 0)), name_("/dev/fd/" + std::to_string(fd_)) {
    if (fd_ < 0 || !std::filesystem::exists(name_)) {
      std::fprintf(stderr, "no in-memory file reachable as %s\n", name_.c_str());
      std::exit(1);
    }
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  ~MemoryFile() { close(fd_); }

  void Hold(std::span<const std::uint8_t> bytes) {
    FuzzRequire(ftruncate(fd_, 0) == 0, "the file is emptied");
    FuzzRequire(bytes.empty() || pwrite(fd_, bytes.data(), bytes.size(), 0) ==
                                     static_cast<ssize_t>(bytes.size()),
                "the file is written");
  }
  const std::string& Name() const { return name_; }

 private:
  int fd_;
  std::string name_;
};

}  // namespace pc::test
