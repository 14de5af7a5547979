// SDL2 keyboard events as DOS key text.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc::detail {

// The key text of a key press that types no text: Enter, Esc, Backspace, Tab,
// Ctrl+letter, cursor and function keys. Nothing for keys whose character
// comes as text input, and for keys DOS has no code for.
std::optional<std::string> DosKeyForKeyDown(SDL_Keycode key, Uint16 modifiers);

// One key per character of an SDL text input event (UTF-8), as its code page
// 437 code; characters the code page does not hold are dropped, and so are
// control characters, which come as key presses.
std::vector<std::string> DosKeysForText(std::string_view utf8);

}  // namespace pc::detail
