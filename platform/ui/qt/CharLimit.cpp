/*
 * Holds a line edit to a number of code points through a validator that refuses longer text.
 */
#include "platform/ui/qt/CharLimit.h"

#include <QApplication>
#include <QLineEdit>

namespace levora::ui::qt {

QValidator::State CharLimitValidator::validate(QString& input, int& /*pos*/) const {
    if (input.toUcs4().size() <= limit_) return Acceptable;
    QApplication::beep();
    return Invalid;
}

void setCharLimit(QLineEdit* line, int limit) {
    // The cast singles out this kind of validator, so taking the limit off leaves one of another
    // kind in place.
    const auto* current = dynamic_cast<const CharLimitValidator*>(line->validator());
    if (limit <= 0) {
        if (current != nullptr) line->setValidator(nullptr);
        return;
    }
    if (current != nullptr && current->limit() == limit) return;
    line->setValidator(new CharLimitValidator(limit, line));
}

}  // namespace levora::ui::qt
