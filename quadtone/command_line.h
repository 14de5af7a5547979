// What the command lines of QUADTONE and its preview tool answer by
// themselves, and the names they hand to the assemblers.
#pragma once

#include <string_view>

namespace quadtone {

inline constexpr std::string_view kVersion = "2.14";
// The first line of every message block and of every source file header.
inline constexpr std::string_view kBanner = "QUADTONE v2.14";
static_assert(kBanner.ends_with(kVersion));

// With "--help" or "--version" as the only argument: prints `help`, or the
// version as "`program` 2.14", on standard output and gives true.
bool AnswerHelpOrVersion(int argc, char** argv, std::string_view help, std::string_view program);

// Whether RGBDS or TASM takes `label` as the name of a label.
bool RgbdsTakesLabel(std::string_view label);
bool TasmTakesLabel(std::string_view label);

}  // namespace quadtone
