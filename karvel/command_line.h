// What the command lines of KARVEL and its preview tool answer by
// themselves: the usage and the version.
#pragma once

#include <string_view>

namespace karvel {

inline constexpr std::string_view kVersion = "1";

// With "--help" or "-h" (the usage) or "--version" as the only argument:
// prints it on standard output, the version as "`program` 1", and gives
// true.
bool answerHelpOrVersion(int argc, char** argv, std::string_view usage, std::string_view program);

}  // namespace karvel
