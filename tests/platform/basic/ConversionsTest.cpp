/*
 * Pins down how text becomes a number and a number becomes text. On the reading side, typedAmount
 * takes a whole text or nothing, val takes the leading number and ignores the rest, and
 * plainNumber gives the digits as text. On the writing side, numberToText keeps 15 significant
 * digits and may use an exponent, while figureText writes plain digits. The read-back functions
 * must give what writing and then reading with val would give, overflow included, so a change to
 * either side has to be matched there. The last tests cover rounding halves to even and the
 * integer ranges that depend on it.
 */
#include "platform/basic/Conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "platform/basic/Error.h"

namespace levora::basic {
namespace {

// The two functions answer different questions about the same text. "1,50,00" is no figure yet,
// but one more 0 makes it 1,50,000, so it counts as a beginning. Group sizes are not held against
// a beginning, as "1234,567" and "1,5000" show; a doubled or leading comma, a comma after the
// point or a letter is.
TEST(TypedAmount, ReadsAFigureWithOrWithoutGroupingAndRefusesAnythingElse) {
    struct Case {
        const char* text;
        std::optional<double> expected;
        bool beginning;  // whether more typing can still make it a figure
    };
    const Case cases[] = {
        {"1,50,000", 150000, true},
        {"150,000", 150000, true},
        {"1,500", 1500, true},
        {"12,34,567.25", 1234567.25, true},
        {"1,234,567", 1234567, true},
        {" -5000 ", -5000, true},
        {"+7", 7, true},
        {".5", 0.5, true},
        {"5.", 5, true},
        {"", std::nullopt, true},
        {"-", std::nullopt, true},
        {"1,", std::nullopt, true},
        {"1,50,00", std::nullopt, true},
        {"1,5", std::nullopt, true},
        {"1234,567", std::nullopt, true},
        {"1,5000", std::nullopt, true},
        {"1,,5", std::nullopt, false},
        {",5", std::nullopt, false},
        {"12a", std::nullopt, false},
        {"1.2.3", std::nullopt, false},
        {"1.5,0", std::nullopt, false},
        {"1e3", std::nullopt, false},
        {"abc", std::nullopt, false},
        {"1 000", std::nullopt, false},
    };
    for (const auto& c : cases) {
        // Comparing optionals keeps "no figure" apart from a figure of 0: an empty text must give
        // nullopt here, though val reads it as 0.
        EXPECT_EQ(typedAmount(c.text), c.expected) << '"' << c.text << '"';
        EXPECT_EQ(amountBeginning(c.text), c.beginning) << '"' << c.text << '"';
    }
}

// Blanks, tabs and line feeds are skipped even between digits, and reading stops at the first
// character that cannot continue the number. An exponent without digits is dropped, so "1e+" is 1.
// D works as E does, and &H and &O read hexadecimal and octal: "&o8" is 0, as 8 is no octal digit.
// Grouping is judged over the whole run of commas: in "150,000,12" the short last group spoils the
// first comma too, which leaves 150.
TEST(Val, ReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {".", 0},
        {"12abc", 12},
        {"1,500", 1500},
        {"1 000", 1000},
        {" 1\t2\n3 ", 123},
        {"- 5", -5},
        {"+7", 7},
        {"52.35", 52.35},
        {".5", 0.5},
        {"5.", 5},
        {"1.2.3", 1.2},
        {"1e3", 1000},
        {"1E+3", 1000},
        {"2.5d2", 250},
        {"2.5D-1", 0.25},
        {"1e", 1},
        {"1e+", 1},
        {"1E-400", 0},
        {"1\r2", 1},  // a carriage return is not skipped
        {"&H1F", 31},
        {"&hff", 255},
        {"&HFFFF", 65535},
        {"&O17", 15},
        {"&o8", 0},
        {"&H", 0},
        {"&X1", 0},
        {"00123", 123},
        // Commas between digits group them, in lakhs or in threes; any other
        // comma ends the number.
        {"1,50,000", 150000},
        {"150,000.5", 150000.5},
        {"-12,34,567", -1234567},
        {"1,", 1},
        {",5", 0},
        {"1,,5", 1},
        {"1.5,5", 1.5},
        // Only true grouping groups: a list of figures or a slip reads up to
        // its first comma.
        {"12,50", 12},
        {"1,5,0", 1},
        {"1,50,00", 1},
        {"1,500,00", 1},
        {"150,000,12", 150},
        {"12,3456", 12},
        {"1,234,567.5x", 1234567.5},
        {"12,50.5", 12},
        {"1,50,000e2", 15000000},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(val(c.text), c.expected) << '"' << c.text << '"';
    }
}

// Needs its own check, as EXPECT_DOUBLE_EQ takes -0.0 and 0.0 as equal.
TEST(Val, NegativeZeroReadsAsZero) { EXPECT_FALSE(std::signbit(val("-0"))); }

// Too small a number quietly becomes 0, while too large a one raises Overflow.
TEST(Val, BeyondTheRangeOfDoubles) {
    // 400 zeros go past both ends: "1" before them is 1E400, above the largest double of about
    // 1.8E308, and "1" after them is 1E-401, below the smallest of about 4.9E-324.
    const std::string zeros(400, '0');
    EXPECT_EQ(val("0." + zeros + "1"), 0);
    EXPECT_EQ(val("1E-99999999999999999999"), 0);
    EXPECT_EQ(val("-1E-400"), 0);
    for (const std::string& text : {std::string("1E400"), "1" + zeros, "-1" + zeros + ".5",
                                    std::string("0.1e99999999999999999999")}) {
        // Caught by hand rather than with EXPECT_THROW, so that the error number can be checked as
        // well.
        try {
            val(text);
            ADD_FAILURE() << text << " read";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), err::Overflow);
        }
    }
}

TEST(NumberToText, WritesPlainDecimalText) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {5235, "5235"},
        {52.35, "52.35"},
        {-52.35, "-52.35"},
        {0.1 + 0.2, "0.3"},  // 15 significant digits hide the binary tail
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {100000, "100000"},
        {123456789012345, "123456789012345"},
        {999999999999999, "999999999999999"},
        {999999999999999.9, "1E+15"},  // rounds up to 15 digits, then the E form
        {1e15, "1E+15"},
        {1.5e16, "1.5E+16"},
        {-2e20, "-2E+20"},
        {1e100, "1E+100"},
        {0.0001, "0.0001"},
        {0.00012, "0.00012"},
        {0.00001, "1E-05"},
        {-1.25e-7, "-1.25E-07"},
        {1234.5, "1234.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numberToText(c.value), c.expected) << c.value;
    }
}

// Holds because these values need no more than 15 significant digits; 0.1 + 0.2 would come back as
// 0.3.
TEST(NumberToText, RoundTripsThroughVal) {
    for (double v : {0.5, 1234567.89, -0.001, 98765.4321, 1e-3}) {
        EXPECT_DOUBLE_EQ(val(numberToText(v)), v);
    }
}

// What a cell holds once a figure is stored in it, worked out without the text.
TEST(NumberReadBack, IsValOfTheFiguresText) {
    // A fixed seed gives a build the same values on each run, so a failure can be repeated.
    std::mt19937_64 bits(20141);
    std::vector<double> values{0.0,     -0.0,    0.1,     0.3 - 0.1, 1e15,   -1e15 + 0.5,
                               1e-4,    9.99e-5, 123.455, 1.5e300,   5e-324, 1.7976931348623157e308,
                               -7e-310, 2.5,     -2.5,    1e22};
    for (int i = 0; i < 20000; ++i) {
        double v = 0;
        const std::uint64_t b = bits();
        // Random bits taken as a double reach the whole exponent range, subnormals included.
        // memcpy does this without breaking the aliasing rules.
        std::memcpy(&v, &b, sizeof v);
        if (std::isfinite(v)) values.push_back(v);
        // The shift leaves 53 bits, which a double holds exactly; the scale runs from 2^-60 to
        // 2^39.
        values.push_back(
            std::ldexp(static_cast<double>(bits() >> 11), static_cast<int>(bits() % 100) - 60));
        // Two-decimal amounts from 0.00 to 999999.99.
        const double amount =
            static_cast<double>(static_cast<std::int64_t>(bits() % 100000000)) / 100.0;
        values.push_back(amount);
        // Computed figures, a step off a short decimal, and 15 and 16 digits.
        values.push_back(amount * 0.15);
        values.push_back(std::nextafter(amount, 1e300));
        const double digits15 = static_cast<double>(bits() % 1000000000000000);
        values.push_back(std::ldexp(digits15, -static_cast<int>(bits() % 60)));
        values.push_back(digits15 / 1e12);
        // Up to 16 digits, one more than numberToText keeps, so its rounding comes into play.
        values.push_back(static_cast<double>(bits() % 10000000000000000) / 1e13);
        // Values at or just above a power of two, where the spacing of doubles changes.
        values.push_back(std::ldexp(1.0, static_cast<int>(bits() % 120) - 70) *
                         (1 + static_cast<double>(bits() % 1000) / 1e14));
    }
    // The loop drops random infinities and NaNs, so they are added here once each.
    values.insert(values.end(), {999999999999999.9, -999999999999999.94, 1e15 - 0.25,
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN()});
    for (const double v : values) {
        SCOPED_TRACE(v);
        // The comparison is exact and NaN never equals itself, so even for NaN both sides must
        // give the same ordinary number. A throw here would fail the test: reading figureText's
        // output may not overflow.
        EXPECT_EQ(figureReadBack(v), val(figureText(v)));
        double expected = 0;
        try {
            // Rounding to 15 digits can push a finite value out of range: the largest double,
            // 1.7976931348623157e308, is written as 1.79769313486232E+308, which val refuses.
            // numberReadBack then has to throw too.
            expected = val(numberToText(v));
        } catch (const RuntimeError&) {
            EXPECT_THROW(numberReadBack(v), RuntimeError);
            continue;
        }
        EXPECT_EQ(numberReadBack(v), expected);
    }
}

// Whole amounts beyond 15 digits keep them all, where numberToText would turn 1E15 and above into
// the E form.
TEST(FigureText, ShowsEveryAmountInPlainDigitsThatReadBackTheSame) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {0, "0"},
        {5235, "5235"},
        {52.35, "52.35"},
        {0.1 + 0.2, "0.3"},  // a computed result keeps numberToText's 15 digits
        {999999999999999, "999999999999999"},
        {1234567890123456, "1234567890123456"},
        {-1999999999999998, "-1999999999999998"},
        {1e15, "1000000000000000"},
        {1.5e20, "150000000000000000000"},
        {0.000015, "0.000015"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(figureText(c.value), c.expected) << c.value;
        // 0.1 + 0.2 is slightly more than 0.3 in binary but is written as "0.3", so it alone reads
        // back as a different double.
        EXPECT_EQ(val(figureText(c.value)), c.value == 0.1 + 0.2 ? 0.3 : c.value) << c.value;
    }
}

// The letters count wherever they stand, even after digits as in "12nAn"; a large but finite
// "-1.5E+300" does not.
TEST(NamesNonFinite, KnowsWhatNumberToTextWritesForAnOverflowInAnyCase) {
    const double inf = std::numeric_limits<double>::infinity();
    for (double v : {inf, -inf, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_TRUE(namesNonFinite(numberToText(v))) << numberToText(v);
    }
    for (const char* text : {"INFINITY", "nan", " -Inf", "12nAn"}) {
        EXPECT_TRUE(namesNonFinite(text)) << text;
    }
    for (const char* text : {"", "0", "1,50,000", "-1.5E+300", "Rs. 500"}) {
        EXPECT_FALSE(namesNonFinite(text)) << text;
    }
}

// The 20 digits of "12345678901234567890" are more than a double can hold, so the result cannot be
// made by way of one. An exponent only moves the point: "1.23456789012346E+19" has 14 decimals, so
// five zeros are added. Commas and trailing text follow the same rules as in val.
TEST(PlainNumber, KeepsEveryDigitWithoutAnExponent) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"", "0"},
        {"abc", "0"},
        {"-0", "0"},
        {"0.000", "0"},
        {"12345678901234567890", "12345678901234567890"},
        {"-12345678901234567890.125", "-12345678901234567890.125"},
        {" 1 500.50 ", "1500.5"},
        {"1,500", "1500"},
        {"1,23,45,67,89,01,23,45,67,890", "12345678901234567890"},
        {"12,50", "12"},
        {"+007.10", "7.1"},
        {".5", "0.5"},
        {"1.5E+19", "15000000000000000000"},
        {"1.23456789012346E+19", "12345678901234600000"},
        {"-1.25E-07", "-0.000000125"},
        {"123.45e1x", "1234.5"},
        {"0.00012d2", "0.012"},
        {"1e-999", "0"},
        {"&H1F", "31"},
    };
    for (const auto& c : cases) EXPECT_EQ(plainNumber(c.text), c.expected) << c.text;
    EXPECT_THROW(plainNumber("1e999"), RuntimeError);
}

// 0.125 and 0.375 are exact in binary and so are true ties at two digits: they go to 0.12 and
// 0.38. 4503599627370497 is 2^52 + 1, where doubles have no fraction left to round.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double value;
        int digits;
        double expected;
    };
    const Case cases[] = {
        {0.5, 0, 0},      {1.5, 0, 2},
        {2.5, 0, 2},      {3.5, 0, 4},
        {-0.5, 0, 0},     {-1.5, 0, -2},
        {-2.5, 0, -2},    {2.4999, 0, 2},
        {2.5001, 0, 3},   {-2.6, 0, -3},
        {7, 0, 7},        {49.5, 0, 50},
        {0.125, 2, 0.12}, {0.375, 2, 0.38},
        {1.005, 1, 1.0},  {4503599627370497.0, 0, 4503599627370497.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(roundHalfEven(c.value, c.digits), c.expected)
            << c.value << " to " << c.digits;
    }
    // -0.4 rounds to zero and must lose its sign, which the comparison above would not notice.
    EXPECT_FALSE(std::signbit(roundHalfEven(-0.4)));
}

TEST(WholeNumbers, RoundHalfEvenWithinRange) {
    EXPECT_EQ(toInt16(2.5), 2);
    EXPECT_EQ(toInt16(-3.5), -4);
    EXPECT_EQ(toInt16(32767.4), 32767);
    EXPECT_EQ(toInt16(-32768.5), -32768);  // half to even stays in range
    EXPECT_EQ(toInt32(2147483647.0), 2147483647);
    // Written as a subtraction because 2147483648 alone does not fit an int.
    EXPECT_EQ(toInt32(-2147483648.0), -2147483647 - 1);
    EXPECT_EQ(toInt32(12.5), 12);
}

TEST(WholeNumbers, OutsideTheRangeIsOverflow) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double v : {32767.5, -32769.0, 1e10, nan}) {
        try {
            toInt16(v);
            ADD_FAILURE() << v << " converted";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), err::Overflow);
            EXPECT_EQ(e.description(), "Overflow");
        }
    }
    for (double v : {2147483647.5, -2147483649.0, 1e300, nan}) {
        EXPECT_THROW(toInt32(v), RuntimeError) << v;
    }
}

}  // namespace
}  // namespace levora::basic
