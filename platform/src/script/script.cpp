// Parses input scripts a line at a time.
#include "script/script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <utility>
#include <vector>

#include "pc/keys.h"
#include "text/ascii.h"
#include "text/cp437.h"

namespace pc::detail {

namespace {

struct NamedKey {
  std::string_view name;
  std::string text;
};

const std::vector<NamedKey>& NamedKeys() {
  static const std::vector<NamedKey> keys = [] {
    std::vector<NamedKey> list = {
        {"Enter", keys::kEnter},
        {"Esc", keys::kEsc},
        {"Backspace", keys::kBackspace},
        {"Tab", keys::kTab},
        {"Space", " "},
        {"Up", keys::kUp},
        {"Down", keys::kDown},
        {"Left", keys::kLeft},
        {"Right", keys::kRight},
        {"Home", keys::kHome},
        {"End", keys::kEnd},
        {"PgUp", keys::kPgUp},
        {"PgDn", keys::kPgDn},
        {"Ins", keys::kIns},
        {"Del", keys::kDel},
        {"CtrlHome", keys::kCtrlHome},
        {"CtrlEnd", keys::kCtrlEnd},
    };
    static constexpr std::array<std::string_view, 10> kFunctionKeys = {
        "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"};
    for (int i = 0; i < 10; ++i) {
      list.push_back({kFunctionKeys[i], keys::FunctionKey(i + 1)});
    }
    return list;
  }();
  return keys;
}

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && blank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

std::optional<long> ParseNumber(std::string_view text, long low, long high) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low ||
      value > high) {
    return std::nullopt;
  }
  return value;
}

// Splits "word rest" at the first blank; rest is what follows that one blank.
std::pair<std::string_view, std::string_view> SplitWord(std::string_view text) {
  const std::size_t blank = text.find_first_of(" \t");
  if (blank == std::string_view::npos) {
    return {text, {}};
  }
  return {text.substr(0, blank), text.substr(blank + 1)};
}

// The text when it is one UTF-8 character.
std::optional<char32_t> OneCharacter(std::string_view text) {
  const std::optional<char32_t> character = TakeUtf8Character(text);
  return text.empty() ? character : std::nullopt;
}

// DOS key text for the argument of a `key` line: one character (UTF-8, as its
// code page 437 code), or a key name.
std::optional<std::string> ParseKeyName(std::string_view name) {
  if (const std::optional<char32_t> character = OneCharacter(name)) {
    const std::optional<unsigned char> code = Cp437Code(*character);
    return code ? std::optional<std::string>(std::string(1, static_cast<char>(*code)))
                : std::nullopt;
  }
  for (const NamedKey& key : NamedKeys()) {
    if (EqualIgnoringCase(name, key.name)) {
      return key.text;
    }
  }
  if (name.size() == 6 && EqualIgnoringCase(name.substr(0, 5), "Ctrl+")) {
    const char letter = AsciiLower(name[5]);
    if (letter >= 'a' && letter <= 'z') {
      return std::string(1, static_cast<char>(letter - 'a' + 1));
    }
    return std::nullopt;
  }
  const auto [word, rest] = SplitWord(name);
  const bool code = EqualIgnoringCase(word, "code");
  if (code || EqualIgnoringCase(word, "ext")) {
    const std::optional<long> value = ParseNumber(Trim(rest), 0, 255);
    if (!value) {
      return std::nullopt;
    }
    return code ? std::string(1, static_cast<char>(*value))
                : keys::Extended(static_cast<int>(*value));
  }
  return std::nullopt;
}

// Parses one line: its event, the text of a `type` line, or its error.
class LineParser {
 public:
  explicit LineParser(int line) : line_(line) {}

  void Parse(std::string_view text) {
    const auto [word, rest] = SplitWord(text);
    if (word == "key") {
      ParseKey(rest);
    } else if (word == "type") {
      ParseType(rest);
    } else if (word == "mouse") {
      ParseMouse(Trim(rest));
    } else if (word == "down" || word == "up") {
      ParseButton(Trim(rest), word == "down");
    } else if (word == "wait") {
      ParseWait(Trim(rest));
    } else if (word == "shot" || word == "dump") {
      ParseFile(Trim(rest), word == "shot" ? ScriptEvent::Kind::Shot : ScriptEvent::Kind::Dump);
    } else {
      Fail("unknown event " + QuotedForMessage(word));
    }
  }

  std::optional<ScriptEvent> event;
  std::string typed;  // as code page 437 codes
  std::optional<ScriptError> error;

 private:
  void ParseKey(std::string_view argument) {
    if (argument.size() != 1) {
      argument = Trim(argument);
    }
    if (argument.empty()) {
      return Fail("key needs a character or a key name");
    }
    std::optional<std::string> key = ParseKeyName(argument);
    if (!key) {
      return Fail((OneCharacter(argument) ? "no code page 437 code for " : "unknown key name ") +
                  QuotedForMessage(argument));
    }
    Event(ScriptEvent::Kind::Key).text = std::move(*key);
  }

  void ParseType(std::string_view text) {
    if (text.empty()) {
      return Fail("type needs the text to type");
    }
    typed = Cp437FromUtf8(text);
  }

  void ParseMouse(std::string_view arguments) {
    const auto [x_text, y_text] = SplitWord(arguments);
    const std::optional<long> x = ParseNumber(x_text, 0, 319);
    const std::optional<long> y = ParseNumber(Trim(y_text), 0, 199);
    if (!x || !y) {
      return Fail("mouse needs a position X Y within 0..319 and 0..199");
    }
    ScriptEvent& mouse = Event(ScriptEvent::Kind::Mouse);
    mouse.x = static_cast<int>(*x);
    mouse.y = static_cast<int>(*y);
  }

  void ParseButton(std::string_view which, bool down) {
    ScriptEvent::Button button = ScriptEvent::Button::Left;
    if (which == "right") {
      button = ScriptEvent::Button::Right;
    } else if (which != "left") {
      return Fail(std::string(down ? "down" : "up") + " needs \"left\" or \"right\"");
    }
    ScriptEvent& change = Event(ScriptEvent::Kind::Button);
    change.button = button;
    change.down = down;
  }

  void ParseWait(std::string_view count) {
    const std::optional<long> passes = ParseNumber(count, 0, 1'000'000'000);
    if (!passes) {
      return Fail("wait needs a number of input points from 0 to 1000000000");
    }
    Event(ScriptEvent::Kind::Wait).count = *passes;
  }

  void ParseFile(std::string_view file, ScriptEvent::Kind kind) {
    if (file.empty()) {
      return Fail(std::string(kind == ScriptEvent::Kind::Shot ? "shot" : "dump") +
                  " needs a file name");
    }
    Event(kind).text = file;
  }

  ScriptEvent& Event(ScriptEvent::Kind kind) {
    event.emplace();
    event->kind = kind;
    event->line = line_;
    return *event;
  }

  void Fail(std::string message) { error = ScriptError{line_, std::move(message)}; }

  int line_;
};

std::string_view TrimStart(std::string_view line) {
  const std::size_t start = line.find_first_not_of(" \t");
  return start == std::string_view::npos ? std::string_view() : line.substr(start);
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kChunkSize = 65536;
constexpr std::size_t kMaxQuoted = 60;

}  // namespace

ScriptSource TextSource(std::string_view text) {
  return [text](std::span<char> out) mutable {
    const std::size_t count = std::min(out.size(), text.size());
    std::copy_n(text.data(), count, out.data());
    text.remove_prefix(count);
    return count;
  };
}

bool ScriptReader::FillChunk() {
  if (!chunk_) {
    chunk_ = std::make_unique_for_overwrite<char[]>(kChunkSize);
  }
  chunk_size_ = ended_ ? 0 : source_(std::span<char>(chunk_.get(), kChunkSize));
  chunk_position_ = 0;
  ended_ = chunk_size_ == 0;
  return chunk_size_ > 0;
}

bool ScriptReader::ReadLine() {
  if (chunk_position_ == chunk_size_ && !FillChunk()) {
    return false;
  }
  if (line_ == INT_MAX) {
    error_ = ScriptError{line_, "script longer than " + std::to_string(INT_MAX) + " lines"};
    return false;
  }
  ++line_;
  line_text_.clear();
  for (;;) {
    const std::string_view rest =
        std::string_view(chunk_.get(), chunk_size_).substr(chunk_position_);
    const std::size_t end = rest.find('\n');
    // One byte more than the limit may be a CR before the line end.
    if (line_text_.size() + std::min(end, rest.size()) > kMaxScriptLine + 1) {
      break;
    }
    line_text_ += rest.substr(0, end);
    chunk_position_ += end == std::string_view::npos ? rest.size() : end + 1;
    if (end != std::string_view::npos || !FillChunk()) {
      if (!line_text_.empty() && line_text_.back() == '\r') {
        line_text_.pop_back();
      }
      if (line_text_.size() <= kMaxScriptLine) {
        return true;
      }
      break;
    }
  }
  error_ = ScriptError{line_, "line longer than " + std::to_string(kMaxScriptLine) + " characters"};
  return false;
}

std::optional<ScriptEvent> ScriptReader::Next() {
  while (typing_.empty()) {
    if (error_ || !ReadLine()) {
      return std::nullopt;
    }
    std::string_view line = line_text_;
    if (line_ == 1 && line.starts_with(kByteOrderMark)) {
      line.remove_prefix(kByteOrderMark.size());
    }
    line = TrimStart(line);
    if (line.empty() || line.front() == '#') {
      continue;
    }
    LineParser parser(line_);
    parser.Parse(line);
    if (parser.error) {
      error_ = std::move(parser.error);
      continue;
    }
    if (parser.event) {
      return std::move(parser.event);
    }
    typed_ = std::move(parser.typed);
    typing_ = typed_;
  }
  ScriptEvent key;
  key.line = line_;
  key.text = std::string(1, typing_.front());
  typing_.remove_prefix(1);
  return key;
}

std::optional<ScriptError> CheckScript(ScriptSource source) {
  ScriptReader reader(std::move(source));
  while (reader.Next()) {
  }
  return reader.Error();
}

std::optional<ScriptError> CheckScript(std::string_view text) {
  return CheckScript(TextSource(text));
}

std::string QuotedForMessage(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string quoted = "\"";
  for (const char c : text.substr(0, kMaxQuoted)) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte >= 0x20 && byte < 0x7F) {
      quoted += c;
    } else {
      quoted += "\\x";
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 15];
    }
  }
  if (text.size() > kMaxQuoted) {
    quoted += "...";
  }
  return quoted + "\"";
}

}  // namespace pc::detail
