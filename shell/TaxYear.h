#pragma once

#include <string>

#include "shell/Edition.h"

namespace levora::shell {

// A year of the run as one value, made from the year list's text: the forms
// read from it the form they need. The current edition's year text is the
// assessment year ("2014-2015"), the earlier edition's the financial year
// ("2013-2014" for the same assessment year).
class TaxYear {
  public:
    TaxYear() = default;  // no year selected yet
    TaxYear(std::string text, Edition edition);

    // The year text itself, "2014-2015": the key of the year's rows.
    const std::string& text() const { return text_; }
    // The first year of the assessment year as four digits, "2014".
    const std::string& AYStartYear() const { return startYear_; }
    // The same as a number, 2014 (0 with no year).
    int startYear() const;
    // The assessment year in full, "2014-2015", in both editions.
    std::string assessmentYear() const;
    bool empty() const { return text_.empty(); }

  private:
    std::string text_;
    std::string startYear_;
};

}  // namespace levora::shell
