#include "platform/basic/Conversions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "platform/basic/Error.h"

namespace levora::basic {

namespace {

bool isSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void overflow() { throw RuntimeError(err::Overflow, "Overflow"); }

// The text with every blank, tab and line feed removed: the old Val ignored
// them wherever they stood.
std::string compact(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (!isSkipped(c)) out.push_back(c);
    }
    return out;
}

double radixNumber(std::string_view digits, int radix) {
    double result = 0;
    for (char c : digits) {
        int d = -1;
        if (isDigit(c)) {
            d = c - '0';
        } else if (radix == 16 && c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else if (radix == 16 && c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        }
        if (d < 0 || d >= radix) break;
        result = result * radix + d;
    }
    return result;
}

// The exponent of "ddd.ddd[e[-]ddd]", held far beyond any double's range.
long long exponentOf(std::string_view number) {
    const auto ePos = number.find('e');
    if (ePos == std::string_view::npos) return 0;
    long long exponent = 0;
    std::string_view digits = number.substr(ePos + 1);
    const bool negativeExponent = digits.starts_with('-');
    if (negativeExponent) digits.remove_prefix(1);
    for (const char c : digits) exponent = std::min(exponent * 10 + (c - '0'), 1000000000LL);
    return negativeExponent ? -exponent : exponent;
}

// The power of ten of the first significant digit of "ddd.ddd[e[-]ddd]"
// (a number with at least one non-zero digit): 2 for "123", -3 for "0.001".
long long decimalMagnitude(std::string_view number) {
    const std::string_view mantissa = number.substr(0, number.find('e'));
    const long long exponent = exponentOf(number);
    const auto point = std::min(mantissa.find('.'), mantissa.size());
    const auto first = mantissa.find_first_of("123456789");
    const auto position = static_cast<long long>(first);
    const auto pointAt = static_cast<long long>(point);
    return (position < pointAt ? pointAt - position - 1 : pointAt - position) + exponent;
}

// Whether the sizes of digit groups that commas parted are grouping as in
// India (1,50,000: one or two, twos, a last three) or in threes (150,000).
bool trueGrouping(std::span<const std::size_t> groups) {
    if (groups.size() < 2) return true;
    const std::size_t first = groups.front();
    const std::size_t last = groups.back();
    const auto middle = groups.subspan(1, groups.size() - 2);
    const bool western = first >= 1 && first <= 3 && last == 3 &&
                         std::ranges::all_of(middle, [](std::size_t g) { return g == 3; });
    const bool indian = first >= 1 && first <= 2 && last == 3 &&
                        std::ranges::all_of(middle, [](std::size_t g) { return g == 2; });
    return western || indian;
}

// The leading number of a compacted text in the form "ddd.ddd[e[-]ddd]", with
// its sign apart; nothing when it has no digits.
struct LeadingNumber {
    bool negative = false;
    std::string number;
};

std::optional<LeadingNumber> leadingNumber(const std::string& s) {
    // The longest prefix of the form [sign] digits [. digits] [exp [sign] digits].
    LeadingNumber found;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) found.negative = s[i++] == '-';
    // The whole part's digits, and the groups commas between digits make of them.
    std::vector<std::size_t> groups{0};
    std::size_t end = i;
    while (end < s.size() && (isDigit(s[end]) || (s[end] == ',' && groups.back() > 0 &&
                                                  end + 1 < s.size() && isDigit(s[end + 1])))) {
        if (s[end] == ',') {
            groups.push_back(0);
        } else {
            ++groups.back();
        }
        ++end;
    }
    // Only true grouping ("1,50,000", "150,000") groups; any other comma ends
    // the number, so a list "12,50" reads 12.
    if (groups.size() > 1 && !trueGrouping(groups)) end = i + groups.front();
    std::size_t digits = 0;
    for (; i < end; ++i) {
        if (s[i] != ',') {
            found.number += s[i];
            ++digits;
        }
    }
    if (i < s.size() && s[i] == '.') {
        found.number += s[i++];
        while (i < s.size() && isDigit(s[i])) found.number += s[i++], ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) negativeExponent = s[j++] == '-';
        const std::size_t expDigitsStart = j;
        while (j < s.size() && isDigit(s[j])) ++j;
        if (j > expDigitsStart) {
            found.number += 'e';
            if (negativeExponent) found.number += '-';
            found.number.append(s, expDigitsStart, j - expDigitsStart);
        }
    }
    return found;
}

bool radixForm(const std::string& s) { return s.size() >= 2 && s[0] == '&'; }

}  // namespace

std::optional<double> typedAmount(std::string_view text) {
    std::string_view s = text;
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    // The whole part's groups of digits between commas.
    std::vector<std::size_t> groups{0};
    for (; i < s.size() && s[i] != '.'; ++i) {
        if (isDigit(s[i])) {
            ++groups.back();
        } else if (s[i] == ',' && groups.back() > 0) {
            groups.push_back(0);
        } else {
            return std::nullopt;
        }
    }
    std::size_t fraction = 0;
    if (i < s.size()) {
        for (++i; i < s.size(); ++i, ++fraction)
            if (!isDigit(s[i])) return std::nullopt;
    }
    if (groups.size() > 1 && !trueGrouping(groups)) return std::nullopt;
    if (groups.front() == 0 && groups.size() == 1 && fraction == 0) return std::nullopt;
    return val(s);
}

bool amountBeginning(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    bool point = false;
    for (char previous = 0; i < text.size(); previous = text[i++]) {
        const char c = text[i];
        if (isDigit(c) || (c == ',' && !point && isDigit(previous))) continue;
        if (c == '.' && !point && previous != ',') {
            point = true;
            continue;
        }
        return false;
    }
    return true;
}

namespace {

// A plain figure ("-1234.5", no grouping, blanks or exponent), which most
// texts read are, as val reads it; nothing for any other text.
std::optional<double> plainFigure(std::string_view text) {
    if (text.empty() || text.size() > 40) return std::nullopt;
    const bool negative = text.front() == '-';
    const std::size_t first = negative ? 1 : 0;
    std::size_t i = first;
    while (i < text.size() && isDigit(text[i])) ++i;
    if (i == first) return std::nullopt;
    if (i < text.size()) {
        if (text[i] != '.') return std::nullopt;
        const std::size_t fraction = ++i;
        while (i < text.size() && isDigit(text[i])) ++i;
        if (i == fraction || i != text.size()) return std::nullopt;
    }
    double value = 0;
    std::from_chars(text.data() + first, text.data() + text.size(), value);
    return (negative ? -value : value) + 0.0;
}

}  // namespace

double val(std::string_view text) {
    if (const std::optional<double> plain = plainFigure(text)) return *plain;
    const std::string s = compact(text);
    if (radixForm(s)) {
        if (s[1] == 'H' || s[1] == 'h') return radixNumber(std::string_view(s).substr(2), 16);
        if (s[1] == 'O' || s[1] == 'o') return radixNumber(std::string_view(s).substr(2), 8);
        return 0;
    }
    const std::optional<LeadingNumber> found = leadingNumber(s);
    if (!found) return 0;
    const std::string& number = found->number;

    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // Too small reads as zero; too large is the old overflow error.
        if (decimalMagnitude(number) < 0) return 0;
        overflow();
    }
    return (found->negative ? -value : value) + 0.0;  // + 0.0 turns -0 into 0
}

std::string plainNumber(std::string_view text) {
    const double value = val(text);  // throws for what is out of range
    const std::string s = compact(text);
    if (value == 0) return "0";
    if (radixForm(s)) return numberToText(value);
    const LeadingNumber found = *leadingNumber(s);
    const std::string_view number = found.number;
    const std::string_view mantissa = number.substr(0, number.find('e'));
    // The value is in range, so a long exponent is offset by as many zeros.
    const long long exponent = exponentOf(number);
    std::string digits;
    long long point = -1;
    for (const char c : mantissa) {
        if (c == '.') {
            point = static_cast<long long>(digits.size());
        } else {
            digits += c;
        }
    }
    if (point < 0) point = static_cast<long long>(digits.size());
    // Drop the leading zeros, so the point's place stays within the text's length.
    const std::size_t first = digits.find_first_not_of('0');
    point -= static_cast<long long>(first);
    digits.erase(0, first);
    point += exponent;
    std::string whole;
    std::string fraction;
    const auto length = static_cast<long long>(digits.size());
    if (point <= 0) {
        whole = "0";
        fraction = std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (point >= length) {
        whole = digits + std::string(static_cast<std::size_t>(point - length), '0');
    } else {
        whole = digits.substr(0, static_cast<std::size_t>(point));
        fraction = digits.substr(static_cast<std::size_t>(point));
    }
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    std::string out = found.negative ? "-" : "";
    out += whole;
    if (!fraction.empty()) out += "." + fraction;
    return out;
}

bool namesNonFinite(std::string_view text) {
    std::string lower;
    for (const char c : text) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower.find("inf") != std::string::npos || lower.find("nan") != std::string::npos;
}

std::string numberToText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0) return "0";
    // A whole number of up to 15 digits reads the same in full; most amounts
    // are, and the general path below costs a formatted print.
    if (std::fabs(value) < 1e15 && std::trunc(value) == value) {
        char whole[24];
        const auto [end, ec] =
            std::to_chars(whole, whole + sizeof whole, static_cast<long long>(value));
        if (ec == std::errc()) return std::string(whole, end);
    }

    // 15 significant digits: d.dddddddddddddde[+-]x, rounded as printf's
    // "%.14e" rounds, at a fraction of its cost.
    char buffer[40];
    const auto printed = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific, 14);
    const char* const ePos = std::find(buffer, printed.ptr, 'e');
    char digitBuffer[24];
    std::size_t count = 0;
    for (const char* c = buffer; c < ePos; ++c)
        if (isDigit(*c)) digitBuffer[count++] = *c;
    while (count > 1 && digitBuffer[count - 1] == '0') --count;
    const std::string_view digits(digitBuffer, count);
    int exponent = 0;
    const char* expStart = ePos + 1;
    if (expStart < printed.ptr && *expStart == '+') ++expStart;
    std::from_chars(expStart, printed.ptr, exponent);

    std::string out;
    out.reserve(32);
    if (value < 0) out += '-';
    if (exponent >= 15 || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        char expText[16];
        std::snprintf(expText, sizeof expText, "E%c%02d", exponent < 0 ? '-' : '+',
                      exponent < 0 ? -exponent : exponent);
        out += expText;
    } else if (exponent >= 0) {
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            out += digits;
            out.append(whole - digits.size(), '0');
        } else {
            out.append(digits, 0, whole);
            out += '.';
            out.append(digits, whole);
        }
    } else {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    }
    return out;
}

namespace {

// Whether a decimal of at most 15 significant digits reads as the value, in
// which case it is its own nearest 15-digit figure: most amounts are, and
// this costs a product and a quotient where finding the shortest digits costs
// a print. The value scaled to 15 whole digits gives the candidate; the
// quotient of two exact doubles rounds as reading its decimal text does, so
// the check is exact. A false answer only means "look closer".
bool fifteenDigitsHold(double value) {
    static constexpr double Tens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double magnitude = std::fabs(value);
    if (!(magnitude < 1e15) || magnitude == 0) return false;
    // The largest scale that keeps the value below 1E15.
    int scale = 0;
    while (scale < 22 && magnitude * Tens[scale + 1] < 1e15) ++scale;
    const double whole = std::round(magnitude * Tens[scale]);
    return whole < 1e15 && whole / Tens[scale] == magnitude;
}

}  // namespace

double numberReadBack(double value) {
    if (value == 0) return 0;
    // numberToText writes a whole number of up to 15 digits in full.
    if (std::fabs(value) < 1e15 && std::trunc(value) == value) return value;
    if (fifteenDigitsHold(value)) return value;
    if (std::isfinite(value)) {
        char buffer[40];
        // A value whose shortest digits are 15 or fewer is its own nearest
        // 15-digit figure, which reads back as the value itself.
        const char* const shortEnd = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        int digits = 0;
        bool leading = true;
        for (const char* c = buffer; c < shortEnd && *c != 'e'; ++c) {
            if (!isDigit(*c)) continue;
            if (leading && *c == '0') continue;
            leading = false;
            ++digits;
        }
        if (digits <= 15) return value;
        // Otherwise the same 15 digits numberToText writes, read as val reads them.
        const auto printed =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
        double read = 0;
        if (std::from_chars(buffer, printed.ptr, read).ec == std::errc()) return read;
    }
    return val(numberToText(value));
}

double figureReadBack(double value) {
    if (!std::isfinite(value)) return val(figureText(value));
    // Written in every digit the double holds, beyond 15 digits.
    if (std::fabs(value) >= 1e15) return value;
    const double read = numberReadBack(value);
    return std::fabs(read) >= 1e15 ? value : read;
}

std::string figureText(double value) {
    std::string text = numberToText(value);
    if (!std::isfinite(value) || text.find('E') == std::string::npos) return text;
    if (std::fabs(value) < 1) return plainNumber(text);
    // The shortest digits that read back as this very double.
    char shortest[40];
    const auto [end, ec] = std::to_chars(shortest, shortest + sizeof shortest, value);
    (void)ec;  // the buffer holds any double
    return plainNumber(std::string_view(shortest, static_cast<std::size_t>(end - shortest)));
}

double roundHalfEven(double value, int digits) {
    if (!std::isfinite(value)) return value;
    if (digits > 0) {
        const double scale = std::pow(10.0, digits);
        const double scaled = value * scale;
        if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0) return value;
        return roundHalfEven(scaled, 0) / scale;
    }
    const double lower = std::floor(value);
    const double fraction = value - lower;
    double result = lower;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0)) result = lower + 1;
    return result + 0.0;
}

namespace {

template <typename Int>
Int toWhole(double value) {
    if (std::isnan(value)) overflow();
    const double rounded = roundHalfEven(value);
    if (rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<Int>::max())) {
        overflow();
    }
    return static_cast<Int>(rounded);
}

}  // namespace

std::int16_t toInt16(double value) { return toWhole<std::int16_t>(value); }
std::int32_t toInt32(double value) { return toWhole<std::int32_t>(value); }

}  // namespace levora::basic
