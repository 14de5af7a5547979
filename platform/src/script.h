// Input scripts: one input event a line. The whole script is checked before
// the program runs; its lines are parsed again one at a time as they are played.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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

// The events of a script in order, each line parsed when it is reached. A
// `type` line gives one Key event per character.
class ScriptReader {
 public:
  explicit ScriptReader(std::string_view text) : rest_(text) {}

  // Nothing at the end of the script, or at a malformed line, which Error()
  // then describes; nothing more after that.
  std::optional<ScriptEvent> Next();
  const std::optional<ScriptError>& Error() const { return error_; }

 private:
  std::string_view rest_;    // the lines not yet read
  std::string_view typing_;  // the characters of a `type` line still to come
  int line_ = 0;
  std::optional<ScriptError> error_;
};

// The first malformed line of a script, if any.
std::optional<ScriptError> CheckScript(std::string_view text);

}  // namespace pc::detail
