#include "window/module/key_map.h"

#include "pc/keys.h"
#include "text/cp437.h"

namespace pc::detail {

namespace {

// Keypad keys with Num Lock off act as the cursor block.
std::optional<SDL_Keycode> KeypadAsCursorKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_KP_8:
      return SDLK_UP;
    case SDLK_KP_2:
      return SDLK_DOWN;
    case SDLK_KP_4:
      return SDLK_LEFT;
    case SDLK_KP_6:
      return SDLK_RIGHT;
    case SDLK_KP_7:
      return SDLK_HOME;
    case SDLK_KP_1:
      return SDLK_END;
    case SDLK_KP_9:
      return SDLK_PAGEUP;
    case SDLK_KP_3:
      return SDLK_PAGEDOWN;
    case SDLK_KP_0:
      return SDLK_INSERT;
    case SDLK_KP_PERIOD:
      return SDLK_DELETE;
    default:
      return std::nullopt;
  }
}

std::optional<std::string> CursorKey(SDL_Keycode key, bool control) {
  switch (key) {
    case SDLK_UP:
      return keys::kUp;
    case SDLK_DOWN:
      return keys::kDown;
    case SDLK_LEFT:
      return keys::kLeft;
    case SDLK_RIGHT:
      return keys::kRight;
    case SDLK_HOME:
      return control ? keys::kCtrlHome : keys::kHome;
    case SDLK_END:
      return control ? keys::kCtrlEnd : keys::kEnd;
    case SDLK_PAGEUP:
      return keys::kPgUp;
    case SDLK_PAGEDOWN:
      return keys::kPgDn;
    case SDLK_INSERT:
      return keys::kIns;
    case SDLK_DELETE:
      return keys::kDel;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> DosKeyForKeyDown(SDL_Keycode key, Uint16 modifiers) {
  const bool control = (modifiers & KMOD_CTRL) != 0;
  const bool alt = (modifiers & KMOD_ALT) != 0;
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  if ((modifiers & KMOD_NUM) == 0) {
    if (std::optional<SDL_Keycode> cursor = KeypadAsCursorKey(key)) {
      key = *cursor;
    }
  }
  if (std::optional<std::string> cursor = CursorKey(key, control)) {
    return cursor;
  }
  if (key >= SDLK_F1 && key <= SDLK_F10) {
    return keys::FunctionKey(1 + static_cast<int>(key - SDLK_F1));
  }
  switch (key) {
    case SDLK_F11:
      return keys::Extended(keys::kScanF11);
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return keys::kEnter;
    case SDLK_ESCAPE:
      return keys::kEsc;
    case SDLK_BACKSPACE:
      return keys::kBackspace;
    case SDLK_TAB:
      return shift ? keys::Extended(keys::kScanShiftTab) : keys::kTab;
    default:
      break;
  }
  if (control && !alt && key >= SDLK_a && key <= SDLK_z) {
    return std::string(1, keys::CtrlCode(static_cast<char>('A' + (key - SDLK_a))));
  }
  return std::nullopt;
}

std::vector<std::string> DosKeysForText(std::string_view utf8) {
  std::vector<std::string> keys;
  for (const char code : Cp437FromUtf8(utf8)) {
    const auto value = static_cast<unsigned char>(code);
    if (value >= 32 && value != 127) {
      keys.emplace_back(1, code);
    }
  }
  return keys;
}

}  // namespace pc::detail
