#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace levora::basic {

// The one way an amount is read from a text: blanks, tabs and line feeds are
// skipped wherever they stand, then an optional sign, digits with at most one
// ".", an optional exponent (E, e, D or d); the first other character ends the
// number, so "1,500" reads 1. "&H1F" and "&O17" read hexadecimal and octal
// whole numbers. No digits read 0.
double val(std::string_view text);

// The number val reads from a text as plain decimal text with every digit the
// text gives it: "12345678901234567890" stays whole, "1.5E+19" is
// "15000000000000000000"; no exponent, grouping, "+", leading zeros or
// trailing decimal zeros; "0" when it reads 0. Throws as val does.
std::string plainNumber(std::string_view text);

// The one way an amount is written into a box or cell: "." as separator, no
// grouping, at most 15 significant digits, no trailing zeros, "1E+15" form at
// or above 1E15 and below 1E-4 in magnitude. Negative zero is "0".
std::string numberToText(double value);

// Half to even: 0.5 -> 0, 1.5 -> 2, -2.5 -> -2. With digits > 0 the value is
// rounded to that many decimals the same way.
double roundHalfEven(double value, int digits = 0);

// Conversions to whole numbers round half to even and throw
// RuntimeError(err::Overflow, "Overflow") outside the type's range (NaN too).
std::int16_t toInt16(double value);
std::int32_t toInt32(double value);

}  // namespace levora::basic
