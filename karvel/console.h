// Text in and out of KARVEL: prompts and messages on consoleOut, answers
// from the command line's words first, then white-space delimited from
// consoleIn.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace karvel {

void print(std::string_view text);
// Prints a message that makes the run fail (exit status 1).
void printError(std::string_view text);

// Prints the prompt and takes the next answer; nothing at the end of input.
// A word longer than kMaxNameLength is cut one character past that length,
// so that it still reads as too long.
std::optional<std::string> askWord(std::string_view prompt);

// Prints the prompt and reads a decimal number as "%d" does: white space,
// an optional sign, digits. Nothing when no digit follows (the word stays in
// the input) or the input ends. The value saturates far beyond the int16
// range.
std::optional<long> askNumber(std::string_view prompt);

}  // namespace karvel
