#include "text/terminal_backend.h"

#include <thread>

namespace pc::detail {

std::string TerminalBackend::ReadKey() {
  while (!terminal_.Poll(-1)) {
  }
  return terminal_.TakeKey();
}

void TerminalBackend::WaitForInput(Clock::time_point deadline) {
  terminal_.Poll(MillisecondsUntil(deadline));
}

void TerminalBackend::WaitForRetrace(Clock::time_point boundary) {
  std::this_thread::sleep_until(boundary);
}

}  // namespace pc::detail
