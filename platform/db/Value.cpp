/*
 * Converts field values between numbers, texts, Booleans and dates, and reads and writes the date
 * forms. The date parsers share small scanners that move a position through the text, then check
 * the result against the calendar. They fill a local date and assign the output only on success,
 * so a caller can try one form after another. Conversions that do not fit throw, and the variants
 * with a default replace Null but nothing else.
 */
#include "platform/db/Value.h"

#include "platform/basic/Error.h"
#include "platform/db/SqliteSupport.h"

#include <cmath>
#include <cstdio>

namespace levora::db {

namespace {

// 2000 is a leap year, 1900 is not.
bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, as it indexes the table; valid() tests it first.
int daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : days[month - 1];
}

bool valid(const DateTime& d) {
    return d.year >= 100 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
           d.day <= daysInMonth(d.year, d.month) && d.hour >= 0 && d.hour < 24 && d.minute >= 0 &&
           d.minute < 60 && d.second >= 0 && d.second < 60;
}

// Reads a run of 1..maxDigits digits at pos.
bool readNumber(std::string_view s, std::size_t& pos, int minDigits, int maxDigits, int& out) {
    // Reaching maxDigits ends the run without failing, and the next separator check rejects what
    // is left. In "123/4/2024" the day reads as 12, then '3' is found where '/' is expected.
    int digits = 0;
    out = 0;
    while (pos < s.size() && digits < maxDigits && s[pos] >= '0' && s[pos] <= '9') {
        out = out * 10 + (s[pos] - '0');
        ++pos;
        ++digits;
    }
    return digits >= minDigits;
}

// On a mismatch pos stays put, which lets readTime use this for an optional part.
bool expect(std::string_view s, std::size_t& pos, char c) {
    if (pos < s.size() && s[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

// Optional " H:mm[:ss]" (or "T" before it when isoSeparator) up to the end of the text.
bool readTime(std::string_view s, std::size_t pos, bool isoSeparator, DateTime& d) {
    // No time at all is accepted and leaves d's time fields as they were.
    if (pos == s.size()) return true;
    if (!(s[pos] == ' ' || (isoSeparator && s[pos] == 'T'))) return false;
    ++pos;
    if (!readNumber(s, pos, 1, 2, d.hour) || !expect(s, pos, ':') ||
        !readNumber(s, pos, 2, 2, d.minute))
        return false;
    // Seconds may be missing, but a second colon must be followed by two digits. Ranges are left
    // to valid().
    if (expect(s, pos, ':') && !readNumber(s, pos, 2, 2, d.second)) return false;
    return pos == s.size();
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool parseSlashed(std::string_view text, DateTime& out, bool dayFirst) {
    text = trimmed(text);
    DateTime d{};
    std::size_t pos = 0;
    int first = 0;
    int second = 0;
    if (!readNumber(text, pos, 1, 2, first) || !expect(text, pos, '/') ||
        !readNumber(text, pos, 1, 2, second) || !expect(text, pos, '/') ||
        !readNumber(text, pos, 4, 4, d.year))
        return false;
    // "03/04/2024" is 3 April day-first and 4 March month-first. The other order is not tried, so
    // "13/04/2024" fails month-first.
    d.day = dayFirst ? first : second;
    d.month = dayFirst ? second : first;
    if (!readTime(text, pos, false, d) || !valid(d)) return false;
    out = d;
    return true;
}

[[noreturn]] void nullUse() { throw RuntimeError(dberr::InvalidUseOfNull, "Invalid use of Null"); }
[[noreturn]] void mismatch() { throw RuntimeError(dberr::TypeMismatch, "Type mismatch"); }

}  // namespace

// The date in the given order, with " HH:mm:ss" when there is a time.
static std::string withTime(const DateTime& d, char* buf, std::size_t size, int written) {
    // Appends only if the date was written whole. Date and time take 19 characters, which fits the
    // callers' 32-byte buffers.
    if (d.hasTime() && written > 0 && static_cast<std::size_t>(written) < size)
        std::snprintf(buf + written, size - static_cast<std::size_t>(written), " %02d:%02d:%02d",
                      d.hour, d.minute, d.second);
    return buf;
}

std::string DateTime::iso() const {
    char buf[32];
    return withTime(*this, buf, sizeof buf,
                    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day));
}

std::string DateTime::text() const {
    char buf[32];
    return withTime(*this, buf, sizeof buf,
                    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", day, month, year));
}

bool DateTime::parseIso(std::string_view text, DateTime& out) {
    text = trimmed(text);
    DateTime d{};
    std::size_t pos = 0;
    // The date part needs full widths, so "2024-3-5" fails, though the hour may have one digit.
    if (!readNumber(text, pos, 4, 4, d.year) || !expect(text, pos, '-') ||
        !readNumber(text, pos, 2, 2, d.month) || !expect(text, pos, '-') ||
        !readNumber(text, pos, 2, 2, d.day) || !readTime(text, pos, true, d) || !valid(d))
        return false;
    out = d;
    return true;
}

bool DateTime::parseDayFirst(std::string_view text, DateTime& out) {
    return parseSlashed(text, out, true);
}

bool DateTime::parseMonthFirst(std::string_view text, DateTime& out) {
    return parseSlashed(text, out, false);
}

std::string Value::toText() const {
    switch (type()) {
        case Type::Null:
            // nullUse() does not return, so no case falls through here; the same goes for
            // mismatch() further down.
            nullUse();
        case Type::Integer:
            return std::to_string(asInteger());
        case Type::Double:
            return formatNumber(asDouble());
        case Type::Text:
            return asText();
        case Type::Bool:
            return asBool() ? "True" : "False";
        case Type::Date:
            return asDate().text();
    }
    return {};
}

double Value::toDouble() const {
    switch (type()) {
        case Type::Null:
            nullUse();
        case Type::Integer:
            return static_cast<double>(asInteger());
        case Type::Double:
            return asDouble();
        case Type::Text: {
            double v = 0;
            if (!parseNumber(asText(), v)) mismatch();
            return v;
        }
        case Type::Bool:
            return asBool() ? -1.0 : 0.0;
        case Type::Date:
            mismatch();
    }
    return 0;
}

std::int64_t Value::toInteger() const {
    // Returned directly, because a detour through double would lose digits above 2^53.
    if (type() == Type::Integer) return asInteger();
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double v = std::nearbyint(toDouble());
    // The limits lie just inside the 64-bit range, so the cast is defined. The negated test also
    // catches NaN, which fails every comparison.
    if (!(v >= -9.2e18 && v <= 9.2e18)) throw RuntimeError(6, "Overflow");
    return static_cast<std::int64_t>(v);
}

bool Value::toBool() const {
    if (type() == Type::Bool) return asBool();
    if (type() == Type::Text) {
        // Other texts are read as numbers: "0" is false, "-1" is true, and "yes" fails with 13.
        const std::string_view t = trimmed(asText());
        if (equalsIgnoreCase(t, "True")) return true;
        if (equalsIgnoreCase(t, "False")) return false;
    }
    return toDouble() != 0.0;
}

DateTime Value::toDate() const {
    switch (type()) {
        case Type::Null:
            nullUse();
        case Type::Date:
            return asDate();
        case Type::Text: {
            DateTime d;
            // The separators differ, so a text can match only one of the two forms. Numbers are
            // not taken as dates and end in the default case.
            if (DateTime::parseIso(asText(), d) || DateTime::parseDayFirst(asText(), d)) return d;
            mismatch();
        }
        default:
            mismatch();
    }
}

// Only Null takes the default; in the numeric versions below, a text that is no number still
// throws.
std::string Value::textOr(std::string_view ifNull) const {
    return isNull() ? std::string(ifNull) : toText();
}

double Value::doubleOr(double ifNull) const { return isNull() ? ifNull : toDouble(); }

std::int64_t Value::integerOr(std::int64_t ifNull) const { return isNull() ? ifNull : toInteger(); }

}  // namespace levora::db
