#include "text/terminal.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <optional>

#include "pc/keys.h"
#include "stop_signals.h"

namespace pc::detail {

namespace {

// What the handlers below need, kept where a signal handler may reach it.
termios g_saved_mode;
volatile std::sig_atomic_t g_raw = 0;

// Bytes of an escape sequence arrive together; this long a gap means a lone Esc.
constexpr int kEscapeGapMs = 30;

void RestoreMode() {
  if (g_raw) {
    tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_mode);
    g_raw = 0;
  }
}

void InstallRestorers() {
  static bool installed = false;
  if (installed) {
    return;
  }
  installed = true;
  std::atexit(RestoreMode);
  RunOnStopSignal(RestoreMode);
}

void EnterRawMode() {
  if (g_raw || tcgetattr(STDIN_FILENO, &g_saved_mode) != 0) {
    return;
  }
  InstallRestorers();
  termios raw = g_saved_mode;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) {
    g_raw = 1;
  }
}

constexpr int kControlModifier = 5;  // the ";5" of a Ctrl+key sequence

// The key of a complete CSI or SS3 sequence: `number` the first parameter,
// `modifier` the second, `final` the closing byte.
std::optional<std::string> SequenceKey(int number, int modifier, char final) {
  const bool control = modifier == kControlModifier;
  switch (final) {
    case 'A':
      return keys::kUp;
    case 'B':
      return keys::kDown;
    case 'C':
      return keys::kRight;
    case 'D':
      return keys::kLeft;
    case 'H':
      return control ? keys::kCtrlHome : keys::kHome;
    case 'F':
      return control ? keys::kCtrlEnd : keys::kEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return keys::FunctionKey(1 + (final - 'P'));
    case '~':
      break;
    default:
      return std::nullopt;
  }
  switch (number) {
    case 1:
    case 7:
      return control ? keys::kCtrlHome : keys::kHome;
    case 2:
      return keys::kIns;
    case 3:
      return keys::kDel;
    case 4:
    case 8:
      return control ? keys::kCtrlEnd : keys::kEnd;
    case 5:
      return keys::kPgUp;
    case 6:
      return keys::kPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return keys::FunctionKey(1 + (number - 11));
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return keys::FunctionKey(6 + (number - 17));
    default:
      return std::nullopt;
  }
}

std::string PlainKey(char byte) {
  switch (byte) {
    case '\n':
      return keys::kEnter;
    case 127:
      return keys::kBackspace;
    default:
      return std::string(1, byte);
  }
}

}  // namespace

std::vector<std::string> DecodeTerminalKeys(std::string& bytes, bool complete) {
  std::vector<std::string> decoded;
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (bytes[at] != keys::kEscCode) {
      decoded.push_back(PlainKey(bytes[at++]));
      continue;
    }
    if (at + 1 == bytes.size()) {
      if (!complete) {
        break;
      }
      decoded.push_back(keys::kEsc);
      ++at;
      continue;
    }
    const char introducer = bytes[at + 1];
    if (introducer != '[' && introducer != 'O') {
      decoded.push_back(keys::kEsc);
      ++at;
      continue;
    }
    std::size_t end = at + 2;
    int parameters[2] = {0, 0};
    int parameter = 0;
    while (end < bytes.size() && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';')) {
      if (bytes[end] == ';') {
        parameter = std::min(parameter + 1, 1);
      } else {
        parameters[parameter] = parameters[parameter] * 10 + (bytes[end] - '0');
      }
      ++end;
    }
    if (end == bytes.size()) {
      if (!complete) {
        break;
      }
      at = end;  // a sequence cut off for good says nothing
      continue;
    }
    if (std::optional<std::string> key = SequenceKey(parameters[0], parameters[1], bytes[end])) {
      decoded.push_back(*key);
    }
    at = end + 1;
  }
  bytes.erase(0, at);
  return decoded;
}

Terminal::Terminal() : input_is_terminal_(isatty(STDIN_FILENO) != 0) {}

Terminal::~Terminal() {
  RestoreMode();
}

bool Terminal::Poll(int timeout_ms) {
  if (!input_is_terminal_) {
    return true;
  }
  EnterRawMode();
  ReadAvailable();
  if (!input_is_terminal_) {
    return true;
  }
  if (!keys_.empty() || timeout_ms == 0) {
    return !keys_.empty();
  }
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (::poll(&input, 1, timeout_ms) > 0) {
    ReadAvailable();
  }
  return !keys_.empty();
}

std::string Terminal::TakeKey() {
  if (!input_is_terminal_) {
    return keys::kEnter;
  }
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void Terminal::ReadAvailable() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  for (int gap = 0;; gap = kEscapeGapMs) {
    while (::poll(&input, 1, gap) > 0 && (input.revents & POLLIN)) {
      char chunk[256];
      const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
      if (got <= 0) {
        input_is_terminal_ = got < 0;  // at its end the terminal is gone
        break;
      }
      bytes_.append(chunk, static_cast<std::size_t>(got));
      gap = 0;
    }
    const bool waited = gap > 0;
    for (std::string& key : DecodeTerminalKeys(bytes_, waited)) {
      keys_.push_back(std::move(key));
    }
    if (bytes_.empty() || waited) {
      return;
    }
  }
}

}  // namespace pc::detail
