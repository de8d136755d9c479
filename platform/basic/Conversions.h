#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace levora::basic {

// The one way an amount is read from a text: blanks, tabs and line feeds are
// skipped wherever they stand, then an optional sign, digits with at most one
// ".", an optional exponent (E, e, D or d); the first other character ends the
// number. Commas between digits of the whole part group them only when they
// group as in India or in threes, so "1,50,000" and "150,000" read 150000;
// any other comma ends the number ("12,50" and "1,5,0" read 12 and 1).
// "&H1F" and "&O17" read hexadecimal and octal whole numbers. No digits read 0.
double val(std::string_view text);

// A figure as a person types it: blanks round it, an optional sign, digits
// grouped by commas as in India ("12,34,567") or in threes ("1,234,567") or
// not at all, and at most one "." with digits after it. Nothing for any other
// text, so a typing slip is refused rather than read as part of a number.
// Throws as val does for a figure past a double's range.
std::optional<double> typedAmount(std::string_view text);

// Whether a text can still become such a figure as more is typed ("", "-",
// "1,", "1,50,00" and "12." can; "1,,5", "12a" and "1.2.3" cannot).
bool amountBeginning(std::string_view text);

// The number val reads from a text as plain decimal text with every digit the
// text gives it: "12345678901234567890" stays whole, "1.5E+19" is
// "15000000000000000000"; no exponent, grouping, "+", leading zeros or
// trailing decimal zeros; "0" when it reads 0. Throws as val does.
std::string plainNumber(std::string_view text);

// The one way an amount is written into a box or cell: "." as separator, no
// grouping, at most 15 significant digits, no trailing zeros, "1E+15" form at
// or above 1E15 and below 1E-4 in magnitude. Negative zero is "0".
std::string numberToText(double value);

// The number val reads back from numberToText's text of the value, without
// writing the text: what a cell holds once a computed figure is stored in it.
double numberReadBack(double value);

// The number val reads back from figureText's text of the value, without
// writing the text.
double figureReadBack(double value);

// An amount as a box or cell shows it: numberToText's text from 1E-4 up to
// 1E15 in magnitude, so a computed result keeps its 15 digits; beyond, plain
// digits with every digit the double holds ("1234567890123456",
// "0.000015"), never the "1E+15" form that a later read would take for
// another figure.
std::string figureText(double value);

// Whether a figure's text names a number that is not finite, as numberToText
// writes one ("Infinity", "-Infinity", "NaN"), in any letter case and wherever
// it stands in the text. val reads such a text as 0.
bool namesNonFinite(std::string_view text);

// Half to even: 0.5 -> 0, 1.5 -> 2, -2.5 -> -2. With digits > 0 the value is
// rounded to that many decimals the same way.
double roundHalfEven(double value, int digits = 0);

// Conversions to whole numbers round half to even and throw
// RuntimeError(err::Overflow, "Overflow") outside the type's range (NaN too).
std::int16_t toInt16(double value);
std::int32_t toInt32(double value);

}  // namespace levora::basic
