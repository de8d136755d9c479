#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace levora::basic {

using Date = std::chrono::year_month_day;
using DateTime = std::chrono::local_seconds;

// Day-first "dd/MM/yyyy" with one- or two-digit day and month and a four-digit
// year (100 to 9999, the range of the old date type). "__/__/____", blanks
// around the text and impossible dates (31/02/2015) do not read as a date.
std::optional<Date> parseDate(std::string_view text);
bool isDate(std::string_view text);

// "dd/MM/yyyy", always two-digit day and month.
std::string formatDate(const Date& date);

// The database keeps dates as "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss".
std::string toIsoDate(const Date& date);
std::string toIsoDateTime(const DateTime& dateTime);
// Accepts either stored form; the time of day, when present, is checked and
// dropped by parseIsoDate and kept by parseIsoDateTime.
std::optional<Date> parseIsoDate(std::string_view text);
std::optional<DateTime> parseIsoDateTime(std::string_view text);

// Day-first text of a stored ISO value, "" when it holds no valid date.
std::string isoToDayFirst(std::string_view isoText);
// ISO "yyyy-MM-dd" of a day-first text, "" when it does not read as a date.
std::string dayFirstToIso(std::string_view dayFirstText);

}  // namespace levora::basic
