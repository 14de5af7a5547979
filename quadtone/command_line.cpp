#include "command_line.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace quadtone {

namespace {

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

bool AnswerHelpOrVersion(int argc, char** argv, std::string_view help, std::string_view program) {
  if (argc != 2) {
    return false;
  }
  const std::string_view option = argv[1];
  std::string text;
  if (option == "--help") {
    text = help;
  } else if (option == "--version") {
    text = std::string(program) + " " + std::string(kVersion) + "\n";
  } else {
    return false;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  return true;
}

// Letters, digits, '_', '#' and '@', starting with a letter or '_'; one '.'
// makes it a local label of the part before it, which must not be empty.
bool RgbdsTakesLabel(std::string_view label) {
  if (label.empty() || !(IsLetter(label[0]) || label[0] == '_')) {
    return false;
  }
  const bool plain = std::all_of(label.begin(), label.end(), [](char c) {
    return IsLetter(c) || IsDigit(c) || c == '_' || c == '#' || c == '@' || c == '.';
  });
  return plain && std::count(label.begin(), label.end(), '.') <= 1 && label.back() != '.';
}

// Letters, digits, '_' and '.', starting with a letter or '_'.
bool TasmTakesLabel(std::string_view label) {
  if (label.empty() || !(IsLetter(label[0]) || label[0] == '_')) {
    return false;
  }
  return std::all_of(label.begin(), label.end(),
                     [](char c) { return IsLetter(c) || IsDigit(c) || c == '_' || c == '.'; });
}

}  // namespace quadtone
