#include "files/file_calls.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace pc::dos::detail {

FileCalls& Calls() {
  static FileCalls calls{[](int folder, const char* name, int flags, mode_t mode) {
                           return ::openat(folder, name, flags, mode);
                         },
                         ::renameat, ::linkat, ::flistxattr};
  return calls;
}

}  // namespace pc::dos::detail
