// Input scripts: every kind of line, malformed lines, and how the lines are
// played at the program's input points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script.h"
#include "script_backend.h"

namespace pc::detail {
namespace {

std::string Ext(int scan_code) {
  return std::string{'\0', static_cast<char>(scan_code)};
}

std::vector<std::string> Keys(const ParsedScript& script) {
  std::vector<std::string> keys;
  for (const ScriptEvent& event : script.events) {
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
      {"key Enter", "\r"},
      {"key Esc", "\x1b"},
      {"key Backspace", "\b"},
      {"key Tab", "\t"},
      {"key Space", " "},
      {"key Up", Ext(72)},
      {"key Down", Ext(80)},
      {"key Left", Ext(75)},
      {"key Right", Ext(77)},
      {"key Home", Ext(71)},
      {"key End", Ext(79)},
      {"key PgUp", Ext(73)},
      {"key PgDn", Ext(81)},
      {"key Ins", Ext(82)},
      {"key Del", Ext(83)},
      {"key CtrlHome", Ext(119)},
      {"key CtrlEnd", Ext(117)},
      {"key F1", Ext(59)},
      {"key F10", Ext(68)},
      {"key Ctrl+A", "\x01"},
      {"key Ctrl+z", "\x1a"},
      {"key code 65", "A"},
      {"key code 0", std::string(1, '\0')},
      {"key ext 71", Ext(71)},
      {"key Enter   ", "\r"},
      {"  key b", "b"},
      {"key a\r", "a"},
  };
  for (const KeyCase& c : cases) {
    const ParsedScript script = ParseScript(c.line);
    ASSERT_FALSE(script.error) << c.line << ": " << script.error->message;
    EXPECT_EQ(Keys(script), std::vector<std::string>{c.key}) << c.line;
  }
}

TEST(ScriptParser, TypeGivesOneKeyPerCharacterBlanksIncluded) {
  const ParsedScript script = ParseScript("type  ab c ");
  ASSERT_FALSE(script.error);
  EXPECT_EQ(Keys(script), (std::vector<std::string>{" ", "a", "b", " ", "c", " "}));
}

TEST(ScriptParser, OtherEventsAndSkippedLines) {
  const ParsedScript script = ParseScript(
      "# a comment\n\nmouse 319 199\ndown left\nup right\n   \nwait 25\nshot out.png\r\n"
      "dump screen.bin\n  # indented comment\n");
  ASSERT_FALSE(script.error);
  ASSERT_EQ(script.events.size(), 6u);
  EXPECT_EQ(script.events[0].kind, ScriptEvent::Kind::Mouse);
  EXPECT_EQ(script.events[0].x, 319);
  EXPECT_EQ(script.events[0].y, 199);
  EXPECT_EQ(script.events[0].line, 3);
  EXPECT_EQ(script.events[1].kind, ScriptEvent::Kind::Button);
  EXPECT_EQ(script.events[1].button, ScriptEvent::Button::Left);
  EXPECT_TRUE(script.events[1].down);
  EXPECT_EQ(script.events[2].button, ScriptEvent::Button::Right);
  EXPECT_FALSE(script.events[2].down);
  EXPECT_EQ(script.events[3].kind, ScriptEvent::Kind::Wait);
  EXPECT_EQ(script.events[3].count, 25);
  EXPECT_EQ(script.events[4].kind, ScriptEvent::Kind::Shot);
  EXPECT_EQ(script.events[4].text, "out.png");
  EXPECT_EQ(script.events[4].line, 8);
  EXPECT_EQ(script.events[5].kind, ScriptEvent::Kind::Dump);
  EXPECT_EQ(script.events[5].text, "screen.bin");
}

TEST(ScriptParser, MalformedLinesGiveTheirNumberAndNoEvents) {
  const std::vector<std::string> bad = {
      "key",         "key Foo",     "key Ctrl+1",  "key code 256", "key ext -1", "key code",
      "type",        "mouse 320 0", "mouse 0 200", "mouse 1",      "mouse a b",  "mouse -1 0",
      "down middle", "up",          "wait",        "wait -1",      "wait 2x",    "shot",
      "dump",        "press a",     "Key a",
  };
  for (const std::string& line : bad) {
    const ParsedScript script = ParseScript("key a\n# fine\n" + line + "\nkey b\n");
    ASSERT_TRUE(script.error) << line;
    EXPECT_EQ(script.error->line, 3) << line;
    EXPECT_FALSE(script.error->message.empty()) << line;
    EXPECT_TRUE(script.events.empty()) << line;
  }
  EXPECT_EQ(ParseScript("key Foo").error->message, "unknown key name \"Foo\"");
}

// Plays a script the way a program's input points meet it.
class PlayerTest : public ::testing::Test {
 protected:
  void Load(std::string_view text) {
    ParsedScript script = ParseScript(text);
    ASSERT_FALSE(script.error) << script.error->message;
    player_.emplace(std::move(script.events), screen_, [this] { ++ends_; });
  }
  ScriptPlayer& Player() { return *player_; }

  Screen screen_;
  std::optional<ScriptPlayer> player_;
  int ends_ = 0;
};

TEST_F(PlayerTest, EachIdleInputPointAppliesOneLine) {
  Load("mouse 10 20\ndown left\nkey x\nup left\n");
  // The empty result means that the line played was not a key; the mouse has already moved when
  // the call returns.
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
  // Playing the last line is not yet the end. The end is reported by the next input point, which
  // finds nothing left to play.
  EXPECT_EQ(ends_, 0);
  EXPECT_EQ(Player().ReadKeyNoWait(), "");
  EXPECT_EQ(ends_, 1);
}

TEST_F(PlayerTest, AKeyWaitingIsNotReplacedByTheNextLine) {
  Load("key a\nkey b\n");
  // Plays "key a" and leaves the key waiting. If a later call played another line while a key
  // waits, "a" would be lost.
  EXPECT_TRUE(Player().KeyPressed());
  EXPECT_TRUE(Player().KeyPressed());  // finds "a" waiting, applies nothing
  EXPECT_EQ(Player().ReadKeyNoWait(), "a");
  EXPECT_EQ(Player().ReadKey(), "b");
  EXPECT_EQ(ends_, 0);
}

TEST_F(PlayerTest, WaitPassesInputPointsWithoutEvents) {
  Load("wait 3\nkey a\nwait 0\nkey b\n");
  // The input point that reads the wait line counts as the first of its three, so the key comes at
  // the fourth.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Player().KeyPressed()) << i;
  }
  EXPECT_EQ(Player().ReadKeyNoWait(), "a");
  // "wait 0" uses up no input point: the same read goes on to the next line and returns its key.
  EXPECT_EQ(Player().ReadKeyNoWait(), "b");
}

TEST_F(PlayerTest, TypeYieldsOneKeyAtEachInputPoint) {
  Load("type hi!\n");
  EXPECT_EQ(Player().ReadKeyNoWait(), "h");
  EXPECT_EQ(Player().ReadKeyNoWait(), "i");
  EXPECT_EQ(Player().ReadKeyNoWait(), "!");
  EXPECT_EQ(ends_, 0);
}

TEST_F(PlayerTest, BlockingReadAppliesLinesUntilItHasAKey) {
  Load("wait 100\nmouse 5 6\ndown right\nkey Enter\nkey z\n");
  EXPECT_EQ(Player().ReadKey(), "\r");
  EXPECT_EQ(Player().Mouse().x, 5);
  EXPECT_TRUE(Player().Mouse().right);
  EXPECT_EQ(Player().ReadKey(), "z");
  EXPECT_EQ(ends_, 0);
  Player().ReadKey();
  EXPECT_EQ(ends_, 1);
}

TEST_F(PlayerTest, ShotAndDumpSaveTheScreenAtTheirInputPoint) {
  const std::filesystem::path folder = testing::TempDir();
  const std::string shot = (folder / "player_shot.png").string();
  const std::string dump = (folder / "player_dump.bin").string();
  std::filesystem::remove(shot);
  std::filesystem::remove(dump);
  Load("shot " + shot + "\ndump " + dump + "\n");
  Player().ReadKeyNoWait();
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_FALSE(std::filesystem::exists(dump));
  Player().ReadKeyNoWait();
  EXPECT_EQ(std::filesystem::file_size(dump), 64000u + 768u);
}

}  // namespace
}  // namespace pc::detail
