// Keys from the terminal in text mode: raw mode (no echo, no line editing)
// while the program runs, always put back, whatever way the program ends
// (an exit handler and the usual stop signals restore it).
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace pc::detail {

// Splits terminal input into DOS key text. Escape sequences of cursor and
// function keys become NUL and the scan code; Enter is 13, Backspace 8. An
// escape sequence cut off at the end stays in `bytes` unless `complete`.
std::vector<std::string> DecodeTerminalKeys(std::string& bytes, bool complete);

class Terminal {
 public:
  Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
  ~Terminal();

  // Takes the keys typed so far, waiting up to `timeout_ms` for the first
  // (negative: as long as it takes). True when a key is ready. Without a
  // terminal on standard input every key test finds Enter ready.
  bool Poll(int timeout_ms);
  // Whether a key is ready among the input already read.
  bool KeyReady() const { return !input_is_terminal_ || !keys_.empty(); }
  std::string TakeKey();

 private:
  void ReadAvailable();

  bool input_is_terminal_;
  std::string bytes_;
  std::deque<std::string> keys_;
};

}  // namespace pc::detail
