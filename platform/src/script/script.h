// Input scripts: one input event a line. The whole script is checked before
// the program runs; its lines are parsed again one at a time as they are played.
// Both read the script a piece at a time, so a script of any size takes
// bounded memory.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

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

// The bytes of a script, a piece at a time: fills the front of `out` and
// returns how many bytes it put there, 0 at the end.
using ScriptSource = std::function<std::size_t(std::span<char> out)>;

// A source over `text`, which must outlive it.
ScriptSource TextSource(std::string_view text);

// The longest line a script may have, not counting its line end; a longer
// one is an error.
inline constexpr std::size_t kMaxScriptLine = 65536;

// The events of a script in order, each line parsed when it is reached. A
// `type` line gives one Key event per character. `key` and `type` lines hold
// UTF-8; each character becomes its code page 437 code, and a `type` line
// drops the characters that have none. A UTF-8 byte-order mark at the start
// is skipped.
class ScriptReader {
 public:
  explicit ScriptReader(ScriptSource source) : source_(std::move(source)) {}
  explicit ScriptReader(std::string_view text) : ScriptReader(TextSource(text)) {}
  ScriptReader(const ScriptReader&) = delete;  // typing_ points into typed_
  ScriptReader& operator=(const ScriptReader&) = delete;

  // Nothing at the end of the script, or at a malformed line, which Error()
  // then describes; nothing more after that.
  std::optional<ScriptEvent> Next();
  const std::optional<ScriptError>& Error() const { return error_; }

 private:
  bool ReadLine();  // the next line into line_text_; false at the end or an error
  bool FillChunk();

  ScriptSource source_;
  // A piece of the source, reserved at the first fill and never cleared:
  // chunk_size_ bytes from the source, from chunk_position_ on not yet read.
  std::unique_ptr<char[]> chunk_;
  std::size_t chunk_size_ = 0;
  std::size_t chunk_position_ = 0;
  bool ended_ = false;  // the source gave its last byte, or an error stopped reading
  std::string line_text_;
  std::string typed_;        // the characters of a `type` line as codes ...
  std::string_view typing_;  // ... those still to come
  int line_ = 0;
  std::optional<ScriptError> error_;
};

// The first malformed line of a script, if any.
std::optional<ScriptError> CheckScript(ScriptSource source);
std::optional<ScriptError> CheckScript(std::string_view text);

// At most 60 characters of `text` in double quotes, anything outside
// printable ASCII (and the quote and backslash) escaped, "..." after a cut.
std::string QuotedForMessage(std::string_view text);

}  // namespace pc::detail
