/*
 * Stores the rows of a report's data source and turns single values into what a field or a tick
 * shows. Rows enter through addRow, which holds each one to the length of the column list, so a
 * position found by columnIndex fits every stored row. formatValue takes the variant apart in a
 * fixed order, Null, then text, then the two numeric kinds, and leaves parsing and fixed-point
 * writing to the local helpers. isTicked reads the same variant as a yes or no.
 */
#include "platform/report/RowSet.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/basic/Conversions.h"
#include "platform/basic/Dates.h"
#include "platform/basic/Error.h"
#include "platform/report/Names.h"

namespace levora::report {
namespace {

std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return std::string(s.substr(first, last - first + 1));
}

// The whole text as a number, or nothing when it is not one. Read and written
// apart from the process locale, which the front end sets from the user's.
std::optional<double> wholeTextAsNumber(const std::string& text) {
    const std::string t = trimmed(text);
    // std::from_chars takes no leading plus sign, so one is stepped over here. A lone "+" then
    // leaves an empty range, which from_chars refuses.
    const char* first = t.c_str() + (t.starts_with('+') ? 1 : 0);
    const char* last = t.c_str() + t.size();
    double d = 0;
    const auto [end, ec] = std::from_chars(first, last, d);
    // from_chars stops quietly at the first character it cannot use, so "12abc" is caught by end
    // != last. It also reads "inf" and "nan", which isfinite turns away.
    if (t.empty() || ec != std::errc() || end != last || !std::isfinite(d)) return std::nullopt;
    return d;
}

std::string fixed(double d, int decimals) {
    // The longest result fits: a sign, 309 digits before the point, the point and 15 decimals make
    // 326 characters.
    char buf[400];
    const auto result = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed,
                                      std::clamp(decimals, 0, 15));
    std::string s(buf, result.ptr);
    // A small negative can round to nothing: -0.004 with two decimals is written "-0.00". Text
    // made only of '-', '0' and '.' is zero, so its sign is dropped.
    if (s.find_first_not_of("-0.") == std::string::npos && s.front() == '-') s.erase(0, 1);
    return s;
}

// Stored dates ("yyyy-MM-dd", maybe with a time) print day first; other text as it is.
std::string dateText(const std::string& text) {
    const auto date = basic::parseIsoDate(text);
    return date ? basic::formatDate(*date) : text;
}

}  // namespace

RowSet::RowSet(std::vector<std::string> columns) : columns_(std::move(columns)) {}

std::optional<std::size_t> RowSet::columnIndex(std::string_view name) const {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (sameName(columns_[i], name)) return i;
    }
    return std::nullopt;
}

void RowSet::addRow(std::vector<Value> row) {
    // value() indexes a row without a check, so a row of the wrong length has to be stopped here.
    if (row.size() != columns_.size()) {
        throw RuntimeError(err::InvalidPropertyValue,
                           "A data-source row holds " + std::to_string(row.size()) +
                               " values for " + std::to_string(columns_.size()) + " columns");
    }
    rows_.push_back(std::move(row));
}

std::string formatValue(const Value& value, FieldFormat format, int decimals) {
    if (std::holds_alternative<std::monostate>(value)) return {};
    if (const auto* text = std::get_if<std::string>(&value)) {
        if (format == FieldFormat::Date) return dateText(*text);
        if (format == FieldFormat::Number) {
            if (auto d = wholeTextAsNumber(*text)) return fixed(*d, decimals);
        }
        return *text;
    }
    const double d = std::holds_alternative<std::int64_t>(value)
                         ? static_cast<double>(std::get<std::int64_t>(value))
                         : std::get<double>(value);
    if (format == FieldFormat::Number) return fixed(d, decimals);
    // Whole numbers print from the integer itself, since the double above loses digits past 2^53.
    if (const auto* whole = std::get_if<std::int64_t>(&value)) return std::to_string(*whole);
    return basic::numberToText(d);
}

bool isTicked(const Value& value) {
    if (const auto* whole = std::get_if<std::int64_t>(&value)) return *whole != 0;
    if (const auto* d = std::get_if<double>(&value)) return *d != 0;
    if (const auto* text = std::get_if<std::string>(&value)) {
        const std::string t = trimmed(*text);
        for (const char* yes : {"1", "-1", "y", "yes", "t", "true", "\xC3\xBC"}) {
            if (sameName(t, yes)) return true;
        }
    }
    return false;
}

}  // namespace levora::report
