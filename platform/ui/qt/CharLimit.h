#pragma once

#include <QValidator>

class QLineEdit;

namespace levora::ui::qt {

// The controls count a length limit in characters (code points); Qt's own
// maximum length counts UTF-16 units. An edit past the limit is refused with
// a beep, so the person hears that the key did nothing.
class CharLimitValidator : public QValidator {
  public:
    CharLimitValidator(int limit, QObject* parent) : QValidator(parent), limit_(limit) {}
    int limit() const { return limit_; }
    State validate(QString& input, int& pos) const override;

  private:
    int limit_;
};

// Gives the line the limit in characters; 0 takes any limit off.
void setCharLimit(QLineEdit* line, int limit);

}  // namespace levora::ui::qt
