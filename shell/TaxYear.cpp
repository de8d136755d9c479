#include "shell/TaxYear.h"

#include <utility>

#include "platform/basic/Conversions.h"
#include "platform/basic/Strings.h"

namespace levora::shell {

TaxYear::TaxYear(std::string text, Edition edition)
    : text_(std::move(text)),
      // The earlier edition's financial year ends where the assessment year begins.
      startYear_(edition == Edition::Legacy ? basic::right(text_, 4) : basic::left(text_, 4)) {}

int TaxYear::startYear() const { return static_cast<int>(basic::val(startYear_)); }

std::string TaxYear::assessmentYear() const {
    return startYear_ + "-" + std::to_string(startYear() + 1);
}

}  // namespace levora::shell
