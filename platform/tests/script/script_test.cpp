// Input scripts: every kind of line, malformed lines, and how the lines are
// played at the program's input points.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/keys.h"
#include "pc_test/file_fixtures.h"
#include "script/script.h"
#include "script/script_backend.h"

namespace pc::detail {
namespace {

// Every event of a well-formed script, read to its end.
std::vector<ScriptEvent> Events(std::string_view text) {
  ScriptReader reader(text);
  std::vector<ScriptEvent> events;
  while (std::optional<ScriptEvent> event = reader.Next()) {
    events.push_back(std::move(*event));
  }
  EXPECT_FALSE(reader.Error()) << text << ": " << reader.Error()->message;
  return events;
}

std::vector<std::string> Keys(std::string_view text) {
  std::vector<std::string> keys;
  for (const ScriptEvent& event : Events(text)) {
    EXPECT_EQ(event.kind, ScriptEvent::Kind::Key);
    keys.push_back(event.text);
  }
  return keys;
}

struct KeyCase {
  std::string line;
  std::string key;
};

TEST(ScriptParser, KeyLinesGiveDosKeyText) {
  const std::vector<KeyCase> cases = {
      {"key a", "a"},
      {"key =", "="},
      {"key !", "!"},
      {"key  ", " "},
      {"key #", "#"},
      {"key Enter", keys::kEnter},
      {"key Esc", keys::kEsc},
      {"key Backspace", keys::kBackspace},
      {"key Tab", keys::kTab},
      {"key Space", " "},
      {"key Up", keys::kUp},
      {"key Down", keys::kDown},
      {"key Left", keys::kLeft},
      {"key Right", keys::kRight},
      {"key Home", keys::kHome},
      {"key End", keys::kEnd},
      {"key PgUp", keys::kPgUp},
      {"key PgDn", keys::kPgDn},
      {"key Ins", keys::kIns},
      {"key Del", keys::kDel},
      {"key CtrlHome", keys::kCtrlHome},
      {"key CtrlEnd", keys::kCtrlEnd},
      {"key F1", keys::FunctionKey(1)},
      {"key F10", keys::FunctionKey(10)},
      {"key Ctrl+A", "\x01"},
      {"key Ctrl+z", "\x1a"},
      {"key \xc3\xa9", "\x82"},      // é
      {"key \xc2\xa3", "\x9c"},      // £
      {"key \xe2\x96\x93", "\xb2"},  // ▓
      {"key code 65", "A"},
      {"key code 130", "\x82"},
      {"key code 0", std::string(1, '\0')},
      {"key ext 71", keys::kHome},
      {"key Enter   ", keys::kEnter},
      {"  key b", "b"},
      {"key a\r", "a"},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(Keys(c.line), std::vector<std::string>{c.key}) << c.line;
  }
}

TEST(ScriptParser, TypeGivesOneKeyPerCharacterBlanksIncluded) {
  EXPECT_EQ(Keys("type  ab c "), (std::vector<std::string>{" ", "a", "b", " ", "c", " "}));
  // UTF-8 as code page 437 codes; € has none and is dropped.
  EXPECT_EQ(Keys("type caf\xc3\xa9 \xe2\x82\xac\xc3\xbc"),
            (std::vector<std::string>{"c", "a", "f", "\x82", " ", "\x81"}));
  EXPECT_EQ(Keys("type \xe2\x82\xac\nkey a"), std::vector<std::string>{"a"});
  const std::vector<ScriptEvent> events = Events("# typing\ntype ab\r\nkey c\n");
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].text, "b");
  EXPECT_EQ(events[1].line, 2);
  EXPECT_EQ(events[2].text, "c");
  EXPECT_EQ(events[2].line, 3);
}

TEST(ScriptParser, OtherEventsAndSkippedLines) {
  const std::string text =
      "# a comment\n\nmouse 319 199\ndown left\nup right\n   \nwait 25\nshot out.png\r\n"
      "dump screen.bin\n  # indented comment\n";
  EXPECT_FALSE(CheckScript(text));
  const std::vector<ScriptEvent> events = Events(text);
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0].kind, ScriptEvent::Kind::Mouse);
  EXPECT_EQ(events[0].x, 319);
  EXPECT_EQ(events[0].y, 199);
  EXPECT_EQ(events[0].line, 3);
  EXPECT_EQ(events[1].kind, ScriptEvent::Kind::Button);
  EXPECT_EQ(events[1].button, ScriptEvent::Button::Left);
  EXPECT_TRUE(events[1].down);
  EXPECT_EQ(events[2].button, ScriptEvent::Button::Right);
  EXPECT_FALSE(events[2].down);
  EXPECT_EQ(events[3].kind, ScriptEvent::Kind::Wait);
  EXPECT_EQ(events[3].count, 25);
  EXPECT_EQ(events[4].kind, ScriptEvent::Kind::Shot);
  EXPECT_EQ(events[4].text, "out.png");
  EXPECT_EQ(events[4].line, 8);
  EXPECT_EQ(events[5].kind, ScriptEvent::Kind::Dump);
  EXPECT_EQ(events[5].text, "screen.bin");
}

TEST(ScriptParser, MalformedLinesGiveTheirNumberAndStopTheReader) {
  const std::vector<std::string> bad = {
      "key",         "key Foo",     "key Ctrl+1",  "key code 256",     "key ext -1", "key code",
      "type",        "mouse 320 0", "mouse 0 200", "mouse 1",          "mouse a b",  "mouse -1 0",
      "down middle", "up",          "wait",        "wait -1",          "wait 2x",    "shot",
      "dump",        "press a",     "Key a",       "key \xe2\x82\xac",
  };
  for (const std::string& line : bad) {
    const std::string text = "key a\n# fine\n" + line + "\nkey b\n";
    const std::optional<ScriptError> error = CheckScript(text);
    ASSERT_TRUE(error) << line;
    EXPECT_EQ(error->line, 3) << line;
    EXPECT_FALSE(error->message.empty()) << line;
    ScriptReader reader(text);
    EXPECT_EQ(reader.Next()->text, "a") << line;
    EXPECT_FALSE(reader.Next()) << line;
    ASSERT_TRUE(reader.Error()) << line;
    EXPECT_EQ(reader.Error()->message, error->message) << line;
    EXPECT_FALSE(reader.Next()) << line;  // nothing after the malformed line
  }
  EXPECT_EQ(CheckScript("key Foo")->message, "unknown key name \"Foo\"");
}

TEST(ScriptParser, CheckingReadsEveryLineToTheEnd) {
  std::string text = "type abc\nwait 1000000000\n";
  for (int i = 0; i < 1000; ++i) {
    text += "key a\n";
  }
  EXPECT_FALSE(CheckScript(""));
  EXPECT_FALSE(CheckScript("# nothing\n\n"));
  EXPECT_FALSE(CheckScript(text));
  const std::optional<ScriptError> error = CheckScript(text + "wait x");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->line, 1003);
}

TEST(ScriptParser, AByteOrderMarkIsSkippedAtTheStartOnly) {
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    std::string text;
    std::vector<std::string> keys;
  };
  const std::vector<Case> cases = {
      {bom + "key a\n", {"a"}},
      {bom + "# comment\nkey b", {"b"}},
      {bom + "\r\nkey c\n", {"c"}},
      {bom + "  type xy", {"x", "y"}},
      {bom, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Keys(c.text), c.keys) << c.text;
  }
  const std::optional<ScriptError> error = CheckScript("key a\n" + bom + "key b\n");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->line, 2);
  EXPECT_EQ(error->message, R"(unknown event "\xEF\xBB\xBFkey")");
}

TEST(ScriptParser, MalformedLineMessagesQuoteAShortEscapedPart) {
  struct Case {
    std::string line;
    std::string message;
  };
  const std::string sixty(60, 'x');
  const std::vector<Case> cases = {
      {"press a", R"(unknown event "press")"},
      {sixty, "unknown event \"" + sixty + "\""},
      {sixty + "y", "unknown event \"" + sixty + "...\""},
      {std::string(60'000, 'z') + " a", "unknown event \"" + std::string(60, 'z') + "...\""},
      {"key \x1b[2J\x7f", R"(unknown key name "\x1B[2J\x7F")"},
      {"key \xe2\x82\xac", R"(no code page 437 code for "\xE2\x82\xAC")"},  // the euro sign
      {"\abell", R"(unknown event "\x07bell")"},
      {"\xC3\xA9t\xC3\xA9", R"(unknown event "\xC3\xA9t\xC3\xA9")"},
      {R"(a"b\c)", R"(unknown event "a\"b\\c")"},
      {std::string("nul\0", 4), R"(unknown event "nul\x00")"},
  };
  for (const Case& c : cases) {
    const std::optional<ScriptError> error = CheckScript("key a\n\n" + c.line + "\nkey b\n");
    ASSERT_TRUE(error) << c.line;
    EXPECT_EQ(error->line, 3) << c.message;
    EXPECT_EQ(error->message, c.message);
  }
}

// A source that gives `text` in pieces of at most `piece` bytes.
ScriptSource PieceSource(const std::string& text, std::size_t piece) {
  return [&text, piece, at = std::size_t{0}](std::span<char> out) mutable {
    const std::size_t count = std::min({piece, out.size(), text.size() - at});
    std::copy_n(text.data() + at, count, out.data());
    at += count;
    return count;
  };
}

TEST(ScriptParser, LinesAreReadWholeWhateverPiecesTheSourceGives) {
  const std::string longest = "type " + std::string(kMaxScriptLine - 5, 'q');
  std::string text;
  for (int i = 0; i < 20'000; ++i) {
    text += i % 2 ? "key a\n" : "wait 1\r\n";
  }
  text += longest + "\r\n" + longest + "\nkey z";
  for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, kMaxScriptLine}) {
    ScriptReader reader(PieceSource(text, piece));
    std::size_t events = 0;
    std::optional<ScriptEvent> last;
    while (std::optional<ScriptEvent> event = reader.Next()) {
      ++events;
      last = std::move(event);
    }
    EXPECT_FALSE(reader.Error()) << piece << ": " << reader.Error()->message;
    EXPECT_EQ(events, 20'000 + 2 * (kMaxScriptLine - 5) + 1) << piece;
    ASSERT_TRUE(last);
    EXPECT_EQ(last->text, "z");
    EXPECT_EQ(last->line, 20'003);
  }
}

TEST(ScriptParser, ALineTooLongToCheckIsAnErrorAtItsNumber) {
  const std::string message = "line longer than 65536 characters";
  const std::vector<std::string> cases = {
      "type " + std::string(kMaxScriptLine - 4, 'q'),
      "type " + std::string(kMaxScriptLine - 4, 'q') + "\r",
      "# " + std::string(10 * kMaxScriptLine, '#'),
  };
  for (const std::string& line : cases) {
    const std::optional<ScriptError> error = CheckScript("key a\n" + line + "\nkey b\n");
    ASSERT_TRUE(error) << line.size();
    EXPECT_EQ(error->line, 2);
    EXPECT_EQ(error->message, message);
  }
  // A source without end: checking stops at the limit instead of holding it.
  const std::optional<ScriptError> endless = CheckScript([](std::span<char> out) {
    std::fill(out.begin(), out.end(), 'w');
    return out.size();
  });
  ASSERT_TRUE(endless);
  EXPECT_EQ(endless->line, 1);
  EXPECT_EQ(endless->message, message);
}

// Plays a script the way a program's input points meet it.
class PlayerTest : public ::testing::Test {
 protected:
  void Load(const std::string& text) {
    text_ = text;
    const std::optional<ScriptError> error = CheckScript(text_);
    ASSERT_FALSE(error) << error->message;
    player_.emplace(
        TextSource(text_), [this] { ++ends_; },
        [this](const ScriptEvent& event) { saves_.push_back(event.text); });
  }
  ScriptPlayer& Player() { return *player_; }

  std::string text_;
  std::optional<ScriptPlayer> player_;
  int ends_ = 0;
  std::vector<std::string> saves_;  // the files of the shot and dump lines played
};

TEST_F(PlayerTest, EachIdleInputPointAppliesOneLine) {
  Load("mouse 10 20\ndown left\nkey x\nup left\n");
  EXPECT_EQ(Player().ReadKeyNoWait(), "");
  EXPECT_EQ(Player().Mouse().x, 10);
  EXPECT_EQ(Player().Mouse().y, 20);
  EXPECT_FALSE(Player().Mouse().left);
  EXPECT_EQ(Player().ReadKeyNoWait(), "");
  EXPECT_TRUE(Player().Mouse().left);
  EXPECT_EQ(Player().ReadKeyNoWait(), "x");
  EXPECT_TRUE(Player().Mouse().left);  // held until a line changes it
  EXPECT_EQ(Player().ReadKeyNoWait(), "");
  EXPECT_FALSE(Player().Mouse().left);
  EXPECT_EQ(Player().Mouse().x, 10);
  EXPECT_EQ(ends_, 0);
  EXPECT_EQ(Player().ReadKeyNoWait(), "");
  EXPECT_EQ(ends_, 1);
}

TEST_F(PlayerTest, AKeyWaitingIsNotReplacedByTheNextLine) {
  Load("key a\nkey b\n");
  EXPECT_TRUE(Player().KeyPressed());
  EXPECT_TRUE(Player().KeyPressed());  // finds "a" waiting, applies nothing
  EXPECT_EQ(Player().ReadKeyNoWait(), "a");
  EXPECT_EQ(Player().ReadKey(), "b");
  EXPECT_EQ(ends_, 0);
}

TEST_F(PlayerTest, WaitPassesInputPointsWithoutEvents) {
  Load("wait 3\nkey a\nwait 0\nkey b\n");
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Player().KeyPressed()) << i;
  }
  EXPECT_EQ(Player().ReadKeyNoWait(), "a");
  EXPECT_EQ(Player().ReadKeyNoWait(), "b");
}

TEST_F(PlayerTest, TypeYieldsOneKeyAtEachInputPoint) {
  Load("type hi!\n");
  EXPECT_EQ(Player().ReadKeyNoWait(), "h");
  EXPECT_EQ(Player().ReadKeyNoWait(), "i");
  EXPECT_EQ(Player().ReadKeyNoWait(), "!");
  EXPECT_EQ(ends_, 0);
}

TEST_F(PlayerTest, TypedKeysMeetWaitingKeysBlockingReadsAndWaits) {
  Load("type abc\nwait 2\ntype d\nkey e\n");
  EXPECT_TRUE(Player().KeyPressed());
  EXPECT_TRUE(Player().KeyPressed());  // "a" still waiting
  EXPECT_EQ(Player().ReadKeyNoWait(), "a");
  EXPECT_EQ(Player().ReadKey(), "b");
  EXPECT_EQ(Player().ReadKeyNoWait(), "c");
  EXPECT_EQ(Player().ReadKeyNoWait(), "");
  EXPECT_FALSE(Player().KeyPressed());
  EXPECT_EQ(Player().ReadKeyNoWait(), "d");
  EXPECT_EQ(Player().ReadKey(), "e");
  EXPECT_EQ(ends_, 0);
}

TEST_F(PlayerTest, BlockingReadAppliesLinesUntilItHasAKey) {
  Load("wait 100\nmouse 5 6\ndown right\nkey Enter\nkey z\n");
  EXPECT_EQ(Player().ReadKey(), keys::kEnter);
  EXPECT_EQ(Player().Mouse().x, 5);
  EXPECT_TRUE(Player().Mouse().right);
  EXPECT_EQ(Player().ReadKey(), "z");
  EXPECT_EQ(ends_, 0);
  Player().ReadKey();
  EXPECT_EQ(ends_, 1);
}

TEST_F(PlayerTest, ShotAndDumpSaveAtTheirInputPoint) {
  Load("shot out.png\ndump out.bin\nkey a\n");
  Player().ReadKeyNoWait();
  EXPECT_EQ(saves_, std::vector<std::string>{"out.png"});
  EXPECT_EQ(Player().ReadKey(), "a");
  EXPECT_EQ(saves_, (std::vector<std::string>{"out.png", "out.bin"}));
}

TEST(ScriptBackend, ShotAndDumpWriteTheScreen) {
  const pc::test::TempFolder folder("script-backend");
  const std::string script = folder / "run.script";
  std::ofstream(script) << "shot " << folder / "shot.png"
                        << "\ndump " << folder / "dump.bin"
                        << "\n";
  ScriptBackend backend(script, pc::dos::InputFile(script));
  backend.ReadKeyNoWait();
  EXPECT_TRUE(std::filesystem::exists(folder / "shot.png"));
  EXPECT_FALSE(std::filesystem::exists(folder / "dump.bin"));
  backend.ReadKeyNoWait();
  EXPECT_EQ(std::filesystem::file_size(folder / "dump.bin"), 64000u + 768u);
}

}  // namespace
}  // namespace pc::detail
