#pragma once

#include <string_view>

#include "platform/ui/Controls.h"

class QLineEdit;

namespace levora::ui::qt {

// A box's selection counts characters (CharSelection), a QLineEdit's counts
// UTF-16 units. Each of these takes the box's text, which the line shows.

// Selects `length` characters from `start`.
void showSelection(QLineEdit& line, std::string_view text, int start, int length);
// Places the cursor before the character at `position`.
void showCursor(QLineEdit& line, std::string_view text, int position);
// The line's selection, or its cursor with no length when nothing is selected.
CharSelection selectionOf(const QLineEdit& line, std::string_view text);

}  // namespace levora::ui::qt
