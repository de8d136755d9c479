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

}  // namespace levora::basic
