// An unexpected failure to read or write a file: it ends the run with its
// message, "NAME: reason" with the file as typed, and a non-zero status.
#pragma once

#include <stdexcept>
#include <string>

namespace quadtone {

class IoFailure : public std::runtime_error {
 public:
  IoFailure(const std::string& file, const std::string& reason)
      : std::runtime_error(file + ": " + reason) {}
};

}  // namespace quadtone
