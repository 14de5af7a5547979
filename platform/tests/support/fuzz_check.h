// A check inside a fuzz target: a broken rule stops the run where it breaks,
// so that libFuzzer keeps the input.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace pc::test {

inline void FuzzRequire(bool holds, const char* rule) {
  if (!holds) {
    std::fprintf(stderr, "fuzz check failed: %s\n", rule);
    std::abort();
  }
}

}  // namespace pc::test
