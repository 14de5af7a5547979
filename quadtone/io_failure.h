// An unexpected failure to read or write a file: it ends the run with its
// message (which names the file and the reason) and a non-zero status.
#pragma once

#include <stdexcept>

namespace quadtone {

class IoFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace quadtone
