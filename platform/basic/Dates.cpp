/*
 * Turns day-first text and stored ISO text into calendar dates and back. Both parsers let
 * readFields step a shared position over three separated numbers, pass these to makeDate for the
 * calendar check, and refuse text left over at the end. The text-to-text conversions chain a
 * parser with a formatter, so whatever the parser refuses comes out as an empty string.
 */
#include "platform/basic/Dates.h"

#include <array>
#include <cstdio>

namespace levora::basic {

namespace {

using namespace std::chrono;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads between `minDigits` and `maxDigits` digits at `pos`, advancing it.
std::optional<int> readNumber(std::string_view text, std::size_t& pos, std::size_t minDigits,
                              std::size_t maxDigits) {
    int value = 0;
    std::size_t count = 0;
    // Stops at maxDigits even when more digits follow and leaves them to the caller: of
    // "25/2/20155" the year takes 2015, and parseDate refuses the text for the "5" left over. The
    // callers' limit of four digits also keeps the int from overflowing.
    while (pos < text.size() && count < maxDigits && isDigit(text[pos])) {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++count;
    }
    if (count < minDigits) return std::nullopt;
    return value;
}

struct Width {
    std::size_t min;
    std::size_t max;
};

// Three numbers joined by `separator` ("25/2/2015", "2015-02-25", "08:23:27").
std::optional<std::array<int, 3>> readFields(std::string_view text, std::size_t& pos,
                                             char separator, const std::array<Width, 3>& widths) {
    std::array<int, 3> fields{};
    for (std::size_t i = 0; i < 3; ++i) {
        if (i > 0) {
            if (pos >= text.size() || text[pos] != separator) return std::nullopt;
            ++pos;
        }
        const auto number = readNumber(text, pos, widths[i].min, widths[i].max);
        if (!number) return std::nullopt;
        fields[i] = *number;
    }
    return fields;
}

std::optional<Date> makeDate(int year, int month, int day) {
    // Four digits alone do not suffice: "0099" reads as 99 and is refused here.
    if (year < 100 || year > 9999) return std::nullopt;
    const Date date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                    std::chrono::day{static_cast<unsigned>(day)}};
    // ok() knows month lengths and leap years: 29/02/2016 passes, 29/02/2015 does not. Day and
    // month come with at most two digits, so they fit the single byte chrono keeps and a 99 is
    // still seen as wrong.
    if (!date.ok()) return std::nullopt;
    return date;
}

// The time stays at midnight when the text holds a date alone.
struct IsoParts {
    Date date;
    seconds timeOfDay{0};
};

std::optional<IsoParts> parseIso(std::string_view text) {
    std::size_t pos = 0;
    const auto ymd = readFields(text, pos, '-', {{{4, 4}, {2, 2}, {2, 2}}});
    if (!ymd) return std::nullopt;
    const auto date = makeDate((*ymd)[0], (*ymd)[1], (*ymd)[2]);
    if (!date) return std::nullopt;
    IsoParts parts{*date};
    if (pos == text.size()) return parts;
    // The return above leaves at least one character here, so the index is in range. Only a blank
    // may part date and time; a "T" is refused.
    if (text[pos++] != ' ') return std::nullopt;
    const auto hms = readFields(text, pos, ':', {{{2, 2}, {2, 2}, {2, 2}}});
    if (!hms || pos != text.size() || (*hms)[0] > 23 || (*hms)[1] > 59 || (*hms)[2] > 59) {
        return std::nullopt;
    }
    parts.timeOfDay = hours{(*hms)[0]} + minutes{(*hms)[1]} + seconds{(*hms)[2]};
    return parts;
}

}  // namespace

std::optional<Date> parseDate(std::string_view text) {
    std::size_t pos = 0;
    const auto dmy = readFields(text, pos, '/', {{{1, 2}, {1, 2}, {4, 4}}});
    // Without the check of the position, "25/2/2015 x" would pass as a date.
    if (!dmy || pos != text.size()) return std::nullopt;
    return makeDate((*dmy)[2], (*dmy)[1], (*dmy)[0]);
}

bool isDate(std::string_view text) { return parseDate(text).has_value(); }

std::string formatDate(const Date& date) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02u/%02u/%04d", static_cast<unsigned>(date.day()),
                  static_cast<unsigned>(date.month()), static_cast<int>(date.year()));
    return buffer;
}

std::string toIsoDate(const Date& date) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return buffer;
}

std::string toIsoDateTime(const DateTime& dateTime) {
    // floor goes to the earlier day, also before 1970, so the time of day is never negative: one
    // second before the epoch is 23:59:59 of 31 December 1969.
    const auto day = floor<days>(dateTime);
    const hh_mm_ss time{dateTime - day};
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, " %02d:%02d:%02d", static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return toIsoDate(Date{day}) + buffer;
}

// A bad time spoils the date too: "2015-02-25 24:00:00" gives nothing.
std::optional<Date> parseIsoDate(std::string_view text) {
    const auto parts = parseIso(text);
    if (!parts) return std::nullopt;
    return parts->date;
}

std::optional<DateTime> parseIsoDateTime(std::string_view text) {
    const auto parts = parseIso(text);
    if (!parts) return std::nullopt;
    // Local time throughout; no time zone is applied.
    return local_days{parts->date} + parts->timeOfDay;
}

std::string isoToDayFirst(std::string_view isoText) {
    const auto date = parseIsoDate(isoText);
    return date ? formatDate(*date) : std::string();
}

std::string dayFirstToIso(std::string_view dayFirstText) {
    const auto date = parseDate(dayFirstText);
    return date ? toIsoDate(*date) : std::string();
}

}  // namespace levora::basic
