/*
 * Pins how a Value becomes text, a number or a date, and which error number comes back when it
 * cannot. Failing conversions run as lambdas inside errorNumber, whose result is compared with 94
 * for Null and 13 for text of the wrong form. The last test calls the DateTime parsers directly,
 * with no Value between.
 */
#include "platform/db/Value.h"

#include "DbTestSupport.h"

#include <gtest/gtest.h>

namespace levora::db {
namespace {

using test::errorNumber;

// A whole double loses its decimal point, negative zero loses its sign, and a date without a time
// shows only the day. Text passes through with its leading zeros.
TEST(ValueTest, TextOfEachTypeIsWhatTheOldLanguageWrites) {
    const struct {
        Value value;
        std::string text;
    } cases[] = {
        {Value(5), "5"},
        {Value(1500.0), "1500"},
        {Value(0.25), "0.25"},
        {Value(-0.0), "0"},
        {Value(true), "True"},
        {Value(false), "False"},
        {Value(DateTime{2010, 8, 4}), "04/08/2010"},
        {Value("00123"), "00123"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.toText(), c.text);
}

// A tie goes to the even neighbour: 2.5 becomes 2, but 3.5 becomes 4.
TEST(ValueTest, NumbersRoundHalfToEvenAndTrueIsMinusOne) {
    EXPECT_EQ(Value(2.5).toInteger(), 2);
    EXPECT_EQ(Value(3.5).toInteger(), 4);
    EXPECT_EQ(Value(-2.5).toInteger(), -2);
    EXPECT_EQ(Value(" 12.5 ").toDouble(), 12.5);
    EXPECT_EQ(Value(true).toInteger(), -1);
}

// Empty text is not Null: it fails as a non-number with 13, not 94, and is unequal to Value().
TEST(ValueTest, NullAndNonNumbersFailWithTheLanguageErrors) {
    EXPECT_EQ(errorNumber([] { (void)Value().toText(); }), 94);
    EXPECT_EQ(errorNumber([] { (void)Value().toDouble(); }), 94);
    EXPECT_EQ(errorNumber([] { (void)Value("1,500").toDouble(); }), 13);
    EXPECT_EQ(errorNumber([] { (void)Value("").toDouble(); }), 13);
    EXPECT_EQ(errorNumber([] { (void)Value("31/02/2015").toDate(); }), 13);
    EXPECT_EQ(Value().textOr(""), "");
    EXPECT_EQ(Value().doubleOr(0), 0.0);
    EXPECT_FALSE(Value("") == Value());
}

TEST(ValueTest, DatesParseOnlyInTheirOwnForm) {
    const struct {
        std::string text;
        bool iso;
        bool dayFirst;
        bool monthFirst;
    } cases[] = {
        {"2010-08-04", true, false, false},  {"2010-08-04 13:05:09", true, false, false},
        {"4/8/2010", false, true, true},     {"31/07/2011", false, true, false},
        {"07/31/2011", false, false, true},  {"29/02/2013", false, false, false},
        {"__/__/____", false, false, false}, {"2010-8-4", false, false, false},
        {"", false, false, false},
    };
    // Each text meets all three parsers, so a row also shows which forms refuse it: 31/07/2011
    // fails month first, as no month is 31.
    for (const auto& c : cases) {
        DateTime d;
        EXPECT_EQ(DateTime::parseIso(c.text, d), c.iso) << c.text;
        EXPECT_EQ(DateTime::parseDayFirst(c.text, d), c.dayFirst) << c.text;
        EXPECT_EQ(DateTime::parseMonthFirst(c.text, d), c.monthFirst) << c.text;
    }
    DateTime d;
    ASSERT_TRUE(DateTime::parseDayFirst("4/8/2010", d));
    EXPECT_EQ(d.iso(), "2010-08-04");
    ASSERT_TRUE(DateTime::parseIso("2010-08-04 13:05:09", d));
    EXPECT_EQ(d.text(), "04/08/2010 13:05:09");
}

}  // namespace
}  // namespace levora::db
