#include "console.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <sstream>

#include "karvel.h"

namespace karvel {

namespace {

bool isSpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool isDigit(int c) {
  return c >= '0' && c <= '9';
}

void showPrompt(std::string_view prompt) {
  *consoleOut << prompt;
  consoleOut->flush();
}

// Skips white space; false when the input ends first.
bool skipSpace(std::istream& in) {
  while (true) {
    const int c = in.peek();
    if (c == std::char_traits<char>::eof()) {
      return false;
    }
    if (!isSpace(c)) {
      return true;
    }
    in.get();
  }
}

// An optional sign and decimal digits from `in`, the value saturating far
// beyond the int16 range; nothing when no digit follows the sign.
std::optional<long> readNumber(std::istream& in) {
  constexpr long kSaturation = 1000000;
  bool negative = false;
  if (in.peek() == '+' || in.peek() == '-') {
    negative = in.get() == '-';
  }
  if (!isDigit(in.peek())) {
    return std::nullopt;
  }
  long magnitude = 0;
  while (isDigit(in.peek())) {
    magnitude = std::min(kSaturation, magnitude * 10 + (in.get() - '0'));
  }
  return negative ? -magnitude : magnitude;
}

// The number at the start of a command-line answer, as askNumber reads it
// from the input: what follows the digits stays as the next answer, and a
// word without a leading number stays whole.
std::optional<long> takeNumber(std::string& word) {
  std::istringstream in(word);
  const std::optional<long> number = readNumber(in);
  if (number) {
    in.clear();
    word.erase(0, static_cast<std::size_t>(in.tellg()));
    if (word.empty()) {
      commandLineAnswers.pop_front();
    }
  }
  return number;
}

}  // namespace

void print(std::string_view text) {
  *consoleOut << text;
}

void printError(std::string_view text) {
  print(text);
  errorReported = true;
}

std::optional<std::string> askWord(std::string_view prompt) {
  showPrompt(prompt);
  if (!commandLineAnswers.empty()) {
    std::string word = std::move(commandLineAnswers.front());
    commandLineAnswers.pop_front();
    word.resize(std::min(word.size(), kMaxNameLength + 1));
    return word;
  }
  std::istream& in = *consoleIn;
  if (!skipSpace(in)) {
    return std::nullopt;
  }
  std::string word;
  for (int c = in.peek(); c != std::char_traits<char>::eof() && !isSpace(c); c = in.peek()) {
    in.get();
    if (word.size() <= kMaxNameLength) {
      word.push_back(static_cast<char>(c));
    }
  }
  return word;
}

std::optional<long> askNumber(std::string_view prompt) {
  showPrompt(prompt);
  if (!commandLineAnswers.empty()) {
    return takeNumber(commandLineAnswers.front());
  }
  std::istream& in = *consoleIn;
  if (!skipSpace(in)) {
    return std::nullopt;
  }
  return readNumber(in);
}

}  // namespace karvel
