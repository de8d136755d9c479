/*
 * Converts a box's selection to and from a QLineEdit's by measuring offsets in the shown text.
 */
#include "platform/ui/qt/LineSelection.h"

#include <QLineEdit>

#include "platform/basic/Strings.h"

namespace levora::ui::qt {
namespace {

int units(std::string_view text, int chars) {
    return static_cast<int>(basic::utf16Offset(text, static_cast<std::size_t>(chars)));
}

int chars(std::string_view text, int units) {
    return static_cast<int>(basic::charOffsetOfUtf16(text, static_cast<std::size_t>(units)));
}

}  // namespace

void showSelection(QLineEdit& line, std::string_view text, int start, int length) {
    const int from = units(text, start);
    // The length is the difference of two converted offsets, because a character may take two
    // units. In "a😀b", one character from 1 gives offsets 1 and 3, so two units are selected.
    line.setSelection(from, units(text, start + length) - from);
}

void showCursor(QLineEdit& line, std::string_view text, int position) {
    line.setCursorPosition(units(text, position));
}

CharSelection selectionOf(const QLineEdit& line, std::string_view text) {
    if (!line.hasSelectedText()) return {chars(text, line.cursorPosition()), 0};
    const int start = chars(text, line.selectionStart());
    return {start, chars(text, line.selectionEnd()) - start};
}

}  // namespace levora::ui::qt
