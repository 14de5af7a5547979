// MOZAIQ's command line: the options, then the described map-memory text
// from what is left.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "session/session_state.h"

namespace mozaiq {

inline constexpr std::string_view kVersion = "0.09";

extern const std::string_view kUsageText;

struct CommandLine {
  bool help = false;
  bool version = false;
  std::string tile_file;  // "" for none
  std::string map_file;
  std::optional<MapDims> map_size;
  std::string map_size_text;  // as typed
  bool recover = false;
  // The words that are not options, joined by blanks.
  std::string map_memory_text;
};

// Takes the options out of the arguments after the program name. Nothing,
// with `where` and `error` set to the word at fault and the reason, for an
// option without its value or a map size that is not WIDTHxHEIGHT.
std::optional<CommandLine> ParseCommandLine(std::span<char* const> arguments, std::string* where,
                                            std::string* error);

// Prints the usage text or the version when asked for; whether it did.
bool AnswerHelpOrVersion(const CommandLine& command_line);

}  // namespace mozaiq
