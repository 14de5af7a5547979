/*
 * Asks questions on consoleOut and reads the answers from consoleIn; both must be set before a
 * call. Characters are peeked at and taken only when they belong to the answer, so one input line
 * can answer several prompts in turn.
 */
#include "console.h"

#include <algorithm>
#include <istream>
#include <ostream>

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
  std::istream& in = *consoleIn;
  if (!skipSpace(in)) {
    return std::nullopt;
  }
  std::string word;
  for (int c = in.peek(); c != std::char_traits<char>::eof() && !isSpace(c); c = in.peek()) {
    in.get();
    // Characters past the limit are still taken from the input, or they would become the next
    // answer.
    if (word.size() <= kMaxNameLength) {
      word.push_back(static_cast<char>(c));
    }
  }
  return word;
}

std::optional<long> askNumber(std::string_view prompt) {
  constexpr long kSaturation = 1000000;
  showPrompt(prompt);
  std::istream& in = *consoleIn;
  if (!skipSpace(in)) {
    return std::nullopt;
  }
  bool negative = false;
  if (in.peek() == '+' || in.peek() == '-') {
    negative = in.get() == '-';
  }
  if (!isDigit(in.peek())) {
    return std::nullopt;
  }
  long magnitude = 0;
  while (isDigit(in.peek())) {
    // Clamping after each digit keeps the product at 10000009 or less, so long input cannot
    // overflow: 12345678 ends as 1000000.
    magnitude = std::min(kSaturation, magnitude * 10 + (in.get() - '0'));
  }
  return negative ? -magnitude : magnitude;
}

}  // namespace karvel
