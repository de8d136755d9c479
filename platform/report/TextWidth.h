#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/report/Page.h"

namespace levora::report {

// Measures of type laid out without a window system, in twips. They are the
// advance widths of the layouts' sans-serif face, Arial, as the front end
// draws it (the set-up scripts install the metric-compatible Liberation
// Sans); the size and the bold flag of the font count, its name does not.
// Kerning only narrows this face's pairs, so a measure is never short.

// The width of the text on one line. A character outside ASCII counts as
// wide as an "M".
double textWidth(const Font& font, std::string_view utf8);

// The grid's character: the wider of a digit and the face's average character.
double characterWidth(const Font& font);

// The widest word of the text (words lie between blanks).
double longestWordWidth(const Font& font, std::string_view utf8);

// The text broken at blanks into lines no wider than width, greedily, as the
// front end wraps it; a word wider than width keeps a line of its own.
std::vector<std::string> wrapLines(const Font& font, std::string_view utf8, double width);

}  // namespace levora::report
