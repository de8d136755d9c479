#pragma once

#include <QLocale>
#include <string>

namespace levora::basic {

// An amount shown "with digit grouping": the numeric locale's grouping and
// separators ("1,51,051" in India, "151,051" with groups of three, none in the
// C locale) and `decimals` fixed decimals. Without a locale the user's numeric
// locale is used.
std::string groupDigits(double value, int decimals = 0);
std::string groupDigits(double value, int decimals, const QLocale& locale);

// The user's numeric locale, read from LC_ALL, LC_NUMERIC, then LANG at each
// call, so a test pins it by setting LC_ALL (or passes a QLocale above).
// "C", "POSIX", unset or unknown names give the C locale (no grouping).
QLocale userNumericLocale();

}  // namespace levora::basic
