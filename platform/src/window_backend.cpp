#include "window_backend.h"

#include <cstdio>
#include <cstdlib>

namespace pc::detail {

std::unique_ptr<Backend> MakeWindowBackend(const MachineOptions& options) {
  std::fprintf(stderr, "cannot open a window: not available yet\nhint: set %s_INPUT\n",
               options.program.c_str());
  std::exit(1);
}

}  // namespace pc::detail
