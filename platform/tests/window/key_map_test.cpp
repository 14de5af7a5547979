// Window and terminal keys as DOS key text, and where the screen sits in a
// window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/keys.h"
#include "screen/viewport.h"
#include "text/terminal.h"
#include "window/module/key_map.h"

namespace pc::detail {
namespace {

struct KeyDownCase {
  SDL_Keycode key;
  Uint16 modifiers;
  std::optional<std::string> text;
};

TEST(KeyMap, KeyPressesWithoutTextFollowTheDosTable) {
  const std::vector<KeyDownCase> cases = {
      {SDLK_RETURN, KMOD_NONE, keys::kEnter},
      {SDLK_KP_ENTER, KMOD_NONE, keys::kEnter},
      {SDLK_ESCAPE, KMOD_NONE, keys::kEsc},
      {SDLK_BACKSPACE, KMOD_NONE, keys::kBackspace},
      {SDLK_TAB, KMOD_NONE, keys::kTab},
      {SDLK_a, KMOD_LCTRL, "\x01"},
      {SDLK_z, KMOD_RCTRL, "\x1a"},
      {SDLK_a, KMOD_LCTRL | KMOD_LALT, std::nullopt},
      {SDLK_UP, KMOD_NONE, keys::kUp},
      {SDLK_DOWN, KMOD_NONE, keys::kDown},
      {SDLK_LEFT, KMOD_NONE, keys::kLeft},
      {SDLK_RIGHT, KMOD_NONE, keys::kRight},
      {SDLK_HOME, KMOD_NONE, keys::kHome},
      {SDLK_END, KMOD_NONE, keys::kEnd},
      {SDLK_PAGEUP, KMOD_NONE, keys::kPgUp},
      {SDLK_PAGEDOWN, KMOD_NONE, keys::kPgDn},
      {SDLK_INSERT, KMOD_NONE, keys::kIns},
      {SDLK_DELETE, KMOD_NONE, keys::kDel},
      {SDLK_HOME, KMOD_LCTRL, keys::kCtrlHome},
      {SDLK_END, KMOD_RCTRL, keys::kCtrlEnd},
      {SDLK_F1, KMOD_NONE, keys::FunctionKey(1)},
      {SDLK_F10, KMOD_NONE, keys::FunctionKey(10)},
      {SDLK_KP_8, KMOD_NONE, keys::kUp},
      {SDLK_KP_7, KMOD_NONE, keys::kHome},
      {SDLK_KP_PERIOD, KMOD_NONE, keys::kDel},
      {SDLK_KP_8, KMOD_NUM, std::nullopt},  // types "8"
      {SDLK_a, KMOD_NONE, std::nullopt},    // comes as text
      {SDLK_a, KMOD_LSHIFT, std::nullopt},
      {SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt},
  };
  for (const KeyDownCase& c : cases) {
    EXPECT_EQ(DosKeyForKeyDown(c.key, c.modifiers), c.text)
        << SDL_GetKeyName(c.key) << " with modifiers " << c.modifiers;
  }
}

struct TextCase {
  std::string utf8;
  std::vector<std::string> keys;
};

TEST(KeyMap, TextInputGivesOneCodePage437KeyPerCharacter) {
  const std::vector<TextCase> cases = {
      {"aZ!", {"a", "Z", "!"}},
      {"\xc3\xa9", {"\x82"}},                  // é
      {"\xc2\xa3", {"\x9c"}},                  // £
      {"\xc3\xbc\xc3\x9c", {"\x81", "\x9a"}},  // ü Ü
      {"\xc3\x9f\xc2\xb5", {"\xe1", "\xe6"}},  // ß µ
      {"\xc2\xa0", {"\xff"}},                  // no-break space
      {"\xe2\x82\xac"
       "x",
       {"x"}},           // € has no code
      {"\xc3\xbe", {}},  // þ neither
      {"\xf0\x9f\x98\x80", {}},
      {"\xc3", {}},    // cut-off sequence
      {"\xe9", {}},    // Latin-1, not UTF-8
      {"\t\x7f", {}},  // control characters come as key presses
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(DosKeysForText(c.utf8), c.keys) << c.utf8;
  }
}

struct TerminalCase {
  std::string bytes;
  std::vector<std::string> keys;
};

TEST(TerminalKeys, EscapeSequencesBecomeExtendedKeys) {
  const std::vector<TerminalCase> cases = {
      {"ab\n\x7f", {"a", "b", keys::kEnter, keys::kBackspace}},
      {"\x1b[A\x1b[B\x1b[C\x1b[D", {keys::kUp, keys::kDown, keys::kRight, keys::kLeft}},
      {"\x1bOA\x1bOH\x1bOF", {keys::kUp, keys::kHome, keys::kEnd}},
      {"\x1b[1~\x1b[4~\x1b[5~\x1b[6~\x1b[2~\x1b[3~",
       {keys::kHome, keys::kEnd, keys::kPgUp, keys::kPgDn, keys::kIns, keys::kDel}},
      {"\x1b[1;5H\x1b[1;5F", {keys::kCtrlHome, keys::kCtrlEnd}},
      {"\x1bOP\x1bOS\x1b[15~\x1b[21~",
       {keys::FunctionKey(1), keys::FunctionKey(4), keys::FunctionKey(5), keys::FunctionKey(10)}},
      {keys::kEsc, {keys::kEsc}},
      {"\x1bx", {keys::kEsc, "x"}},
      {"\x1b[99~q", {"q"}},
  };
  for (const TerminalCase& c : cases) {
    std::string bytes = c.bytes;
    EXPECT_EQ(DecodeTerminalKeys(bytes, true), c.keys);
    EXPECT_TRUE(bytes.empty());
  }
}

TEST(TerminalKeys, ASequenceCutOffWaitsForTheRest) {
  std::string bytes = "a\x1b[1;";
  EXPECT_EQ(DecodeTerminalKeys(bytes, false), std::vector<std::string>{"a"});
  EXPECT_EQ(bytes, "\x1b[1;");
  bytes += "5H";
  EXPECT_EQ(DecodeTerminalKeys(bytes, false), std::vector<std::string>{keys::kCtrlHome});
  EXPECT_TRUE(bytes.empty());
}

TEST(Viewport, LargestWholeScaleCentredWithBars) {
  EXPECT_EQ(FitViewport(960, 600), (Viewport{0, 0, 960, 600}));
  EXPECT_EQ(FitViewport(700, 400), (Viewport{30, 0, 640, 400}));
  EXPECT_EQ(FitViewport(1000, 1000), (Viewport{20, 200, 960, 600}));
  EXPECT_EQ(FitViewport(320, 200), (Viewport{0, 0, 320, 200}));
  EXPECT_EQ(FitViewport(160, 200), (Viewport{0, 50, 160, 100}));  // smaller: aspect kept
  EXPECT_EQ(FitViewport(0, 0).width, 1);
}

TEST(Viewport, WindowPositionsMapToScreenPixelsClamped) {
  const Viewport scale3 = FitViewport(960, 600);
  EXPECT_EQ(WindowToScreen(300, 150, scale3), (ScreenPoint{100, 50}));
  EXPECT_EQ(WindowToScreen(2, 2, scale3), (ScreenPoint{0, 0}));
  EXPECT_EQ(WindowToScreen(959, 599, scale3), (ScreenPoint{319, 199}));
  EXPECT_EQ(WindowToScreen(5000, -40, scale3), (ScreenPoint{319, 0}));
  const Viewport bars = FitViewport(700, 400);
  EXPECT_EQ(WindowToScreen(10, 10, bars), (ScreenPoint{0, 5}));
  EXPECT_EQ(WindowToScreen(31, 399, bars), (ScreenPoint{0, 199}));
  EXPECT_EQ(WindowToScreen(32, 0, bars), (ScreenPoint{1, 0}));
  EXPECT_EQ(WindowToScreen(690, 0, bars), (ScreenPoint{319, 0}));
}

}  // namespace
}  // namespace pc::detail
