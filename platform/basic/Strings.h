#pragma once

#include <string>
#include <string_view>

namespace levora::basic {

// Blanks only (as the old Trim); tabs and line feeds stay.
std::string trim(std::string_view text);

// ASCII letter case is ignored, as the system's key and name comparisons do.
bool iequals(std::string_view a, std::string_view b);
std::string toUpper(std::string_view text);

// Left/Mid/Right with safe bounds: counts beyond the text are cut, never an
// error. `start` of mid counts from 1; a start past the end gives "".
std::string left(std::string_view text, std::size_t count);
std::string right(std::string_view text, std::size_t count);
std::string mid(std::string_view text, std::size_t start,
                std::size_t count = std::string_view::npos);

// Texts are UTF-8; length limits count characters (Unicode code points), not
// bytes. A malformed byte counts as one character of its own.
std::size_t charCount(std::string_view text);
// The first `count` characters; never cuts inside one.
std::string leftChars(std::string_view text, std::size_t count);
std::u32string toChars(std::string_view text);
std::string fromChars(std::u32string_view chars);

// A position in a text (a cursor, the start or length of a selection) counts
// characters as well. These turn a character position into the byte offset of
// the UTF-8 text, and into the UTF-16 offset that Qt's text widgets count and
// back; a character outside the Basic Multilingual Plane is two UTF-16 units.
// A position past the end gives the end; a UTF-16 offset between the two
// units of a pair falls back to the start of that character.
std::size_t byteOffset(std::string_view text, std::size_t chars);
std::size_t utf16Offset(std::string_view text, std::size_t chars);
std::size_t charOffsetOfUtf16(std::string_view text, std::size_t units);

}  // namespace levora::basic
