// The system calls of the safe writer whose failures no real file system
// gives on demand, or only some file systems give (no unnamed files): a seam
// where tests put in their own, which fail when told.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace pc::dos::detail {

struct FileCalls {
  int (*openat)(int folder, const char* name, int flags, mode_t mode);
  int (*renameat)(int from_folder, const char* from, int to_folder, const char* to);
  int (*linkat)(int from_folder, const char* from, int to_folder, const char* to, int flags);
  ssize_t (*flistxattr)(int fd, char* names, std::size_t size);
};

// The calls in use; the system's own unless a test put others in.
FileCalls& Calls();

}  // namespace pc::dos::detail
