#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace levora::ui {

// Key codes as the system's handlers compare them.
namespace key {
inline constexpr int Back = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Shift = 16;
inline constexpr int Control = 17;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
inline constexpr int F1 = 112;
}  // namespace key

// Shift state bit mask of key and mouse events.
namespace shift {
inline constexpr int Shift = 1;
inline constexpr int Ctrl = 2;
inline constexpr int Alt = 4;
}  // namespace shift

namespace mouse {
inline constexpr int Left = 1;
inline constexpr int Right = 2;
inline constexpr int Middle = 4;
}  // namespace mouse

// One keystroke: the key code for KeyDown, the character for KeyPress (0 when
// the key types no character), and the shift mask.
struct KeyStroke {
    int keyCode = 0;
    int keyAscii = 0;
    int shift = 0;
    bool operator==(const KeyStroke&) const = default;
};

// Parses a keystroke script as the system sends it ("{INSERT}", "{ESC}",
// "{Home}+{End}", "abc", "^c", "{TAB 2}"). Unknown names throw error 5.
std::vector<KeyStroke> parseKeys(std::string_view keys);

// The keystroke that types one character.
KeyStroke charKey(char c);

}  // namespace levora::ui
