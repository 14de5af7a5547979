// Input scripts: one input event a line, read before the program runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc::detail {

struct ScriptEvent {
  enum class Kind { Key, Mouse, Button, Wait, Shot, Dump };
  enum class Button { Left, Right };

  Kind kind = Kind::Key;
  int line = 0;      // in the script file, from 1
  std::string text;  // Key: DOS key text; Shot, Dump: the file
  int x = 0, y = 0;  // Mouse
  Button button = Button::Left;
  bool down = false;  // Button
  long count = 0;     // Wait
};

struct ScriptError {
  int line = 0;
  std::string message;
};

struct ParsedScript {
  std::vector<ScriptEvent> events;  // a `type` line gives one Key event per character
  std::optional<ScriptError> error;
};

ParsedScript ParseScript(std::string_view text);

// DOS key text for the argument of a `key` line: one character, or a key name.
std::optional<std::string> ParseKeyName(std::string_view name);

}  // namespace pc::detail
