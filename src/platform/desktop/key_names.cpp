/*
 * Maps SDL key codes and mouse buttons to the names and numbers the input layer uses. The key
 * table is built on the first lookup and kept until the program ends, so the views KeyName returns
 * stay valid. Whatever has no entry comes back as an empty name or -1, which InputMapper skips.
 */
#include "platform/desktop/key_names.h"

#include <string>
#include <unordered_map>

namespace platform::desktop {

namespace {

const std::unordered_map<SDL_Keycode, std::string>& Names() {
  static const auto names = [] {
    std::unordered_map<SDL_Keycode, std::string> m{
        {SDLK_SPACE, "Space"},         {SDLK_RETURN, "Return"},       {SDLK_KP_ENTER, "KeypadEnter"},
        {SDLK_ESCAPE, "Escape"},       {SDLK_TAB, "Tab"},             {SDLK_BACKSPACE, "Backspace"},
        {SDLK_DELETE, "Delete"},       {SDLK_INSERT, "Insert"},       {SDLK_HOME, "Home"},
        {SDLK_END, "End"},             {SDLK_PAGEUP, "PageUp"},       {SDLK_PAGEDOWN, "PageDown"},
        {SDLK_UP, "UpArrow"},          {SDLK_DOWN, "DownArrow"},      {SDLK_LEFT, "LeftArrow"},
        {SDLK_RIGHT, "RightArrow"},    {SDLK_LSHIFT, "LeftShift"},    {SDLK_RSHIFT, "RightShift"},
        {SDLK_LCTRL, "LeftControl"},   {SDLK_RCTRL, "RightControl"},  {SDLK_LALT, "LeftAlt"},
        {SDLK_RALT, "RightAlt"},       {SDLK_CAPSLOCK, "CapsLock"},   {SDLK_MINUS, "Minus"},
        {SDLK_EQUALS, "Equals"},       {SDLK_COMMA, "Comma"},         {SDLK_PERIOD, "Period"},
        {SDLK_SLASH, "Slash"},         {SDLK_BACKSLASH, "Backslash"}, {SDLK_SEMICOLON, "Semicolon"},
        {SDLK_QUOTE, "Quote"},         {SDLK_BACKQUOTE, "BackQuote"}, {SDLK_LEFTBRACKET, "LeftBracket"},
        {SDLK_RIGHTBRACKET, "RightBracket"},
    };
    // SDL's letter key codes are the lowercase ASCII characters, so 'a' is stored as "A".
    for (char c = 'a'; c <= 'z'; ++c) m.emplace(static_cast<SDL_Keycode>(c), std::string(1, static_cast<char>(c - 'a' + 'A')));
    for (int d = 0; d <= 9; ++d) {
      m.emplace(SDLK_0 + d, "Alpha" + std::to_string(d));
      // SDL places keypad 0 after keypad 9, so it needs its own case; digit 3 gives SDLK_KP_1 + 2,
      // which is keypad 3.
      m.emplace(d == 0 ? SDLK_KP_0 : SDLK_KP_1 + d - 1, "Keypad" + std::to_string(d));
    }
    // F1 to F12 have consecutive codes in SDL.
    for (int f = 1; f <= 12; ++f) m.emplace(SDLK_F1 + f - 1, "F" + std::to_string(f));
    return m;
  }();
  return names;
}

}  // namespace

std::string_view KeyName(SDL_Keycode key) {
  auto it = Names().find(key);
  return it == Names().end() ? std::string_view() : std::string_view(it->second);
}

// SDL counts left, middle, right as 1, 2, 3; here right comes before middle, so the numbers cannot
// be had by subtracting 1.
int MouseButtonNumber(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace platform::desktop
