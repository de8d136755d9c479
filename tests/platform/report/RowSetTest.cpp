/*
 * Checks a row set's column lookup and width rule, and two functions that read a single value: one
 * turns it into printed text, the other decides whether it counts as a tick. The value tests are
 * tables of cases run through one loop, so a new rule is covered by adding a row. Text that
 * doesn't fit the asked format is expected back unchanged, not as an error.
 */
#include "platform/report/RowSet.h"

#include <gtest/gtest.h>

#include "platform/basic/Error.h"

namespace levora::report {
namespace {

// Only case is ignored: "Col" is a prefix of two names here and still finds nothing, and an
// unknown name gives nullopt, not an exception.
TEST(RowSet, ColumnsAreFoundIgnoringCase) {
    RowSet rows({"Clause", "Col1", "Col2"});
    EXPECT_EQ(rows.columnIndex("col1"), 1u);
    EXPECT_EQ(rows.columnIndex("CLAUSE"), 0u);
    EXPECT_EQ(rows.columnIndex("Col3"), std::nullopt);
    EXPECT_EQ(rows.columnIndex("Col"), std::nullopt);
}

// An empty value still fills a column, so the first row fits. The short row must throw before
// anything is stored, which the count of 1 proves.
TEST(RowSet, RowOfTheWrongWidthIsRefused) {
    RowSet rows({"A", "B"});
    rows.addRow({Value{"x"}, Value{}});
    EXPECT_THROW(rows.addRow({Value{"x"}}), RuntimeError);
    EXPECT_EQ(rows.rowCount(), 1u);
}

TEST(RowSet, FieldFormats) {
    const struct {
        Value value;
        FieldFormat format;
        int decimals;
        const char* expected;
    } cases[] = {
        {Value{}, FieldFormat::Number, 2, ""},
        {Value{}, FieldFormat::Text, 0, ""},
        {Value{std::int64_t{1500}}, FieldFormat::Number, 2, "1500.00"},
        {Value{1234.567}, FieldFormat::Number, 2, "1234.57"},
        {Value{1234.5}, FieldFormat::Number, 0, "1234"},  // exact half: to even as printf does
        {Value{-0.001}, FieldFormat::Number, 2, "0.00"},  // no "-0.00"
        {Value{-12.5}, FieldFormat::Number, 1, "-12.5"},
        {Value{"250000"}, FieldFormat::Number, 2, "250000.00"},
        {Value{" 42 "}, FieldFormat::Number, 0, "42"},
        {Value{"+7.125"}, FieldFormat::Number, 2, "7.12"},
        {Value{"0x10"}, FieldFormat::Number, 2, "0x10"},
        {Value{"1,500"}, FieldFormat::Number, 2, "1,500"},
        {Value{1e20}, FieldFormat::Number, 0, "100000000000000000000"},
        {Value{1e20}, FieldFormat::Text, 0, "1E+20"},
        {Value{"2014-02-30"}, FieldFormat::Date, 0, "2014-02-30"},  // no such day
        {Value{"45/2"}, FieldFormat::Number, 2, "45/2"},  // not a number: printed as it is
        {Value{2.5}, FieldFormat::Text, 0, "2.5"},
        {Value{3.0}, FieldFormat::Text, 0, "3"},
        {Value{std::int64_t{-7}}, FieldFormat::Text, 0, "-7"},
        {Value{"2014-03-31"}, FieldFormat::Date, 0, "31/03/2014"},
        {Value{"1970-01-05 10:30:00"}, FieldFormat::Date, 0, "05/01/1970"},
        {Value{"31/03/2014"}, FieldFormat::Date, 0, "31/03/2014"},
        {Value{"2014-3-31"}, FieldFormat::Date, 0, "2014-3-31"},
        {Value{"2014-03-31"}, FieldFormat::Text, 0, "2014-03-31"},
    };
    // A wrong text fails without stopping the loop, so one run shows the other broken cases too.
    for (const auto& c : cases) {
        EXPECT_EQ(formatValue(c.value, c.format, c.decimals), c.expected)
            << "expected " << c.expected;
    }
}

// Nonzero numbers tick, even 0.5, so the value must not be cut to an integer first. Words match
// whole: "yes" ticks, "ticked" doesn't.
TEST(RowSet, TickValues) {
    const struct {
        Value value;
        bool ticked;
    } cases[] = {
        {Value{"\xC3\xBC"}, true},
        {Value{"1"}, true},
        {Value{"-1"}, true},
        {Value{"Y"}, true},
        {Value{"yes"}, true},
        {Value{"True"}, true},
        {Value{std::int64_t{-1}}, true},
        {Value{0.5}, true},
        {Value{}, false},
        {Value{""}, false},
        {Value{"0"}, false},
        {Value{"N"}, false},
        {Value{"No"}, false},
        {Value{std::int64_t{0}}, false},
        {Value{"ticked"}, false},
        {Value{"u"}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isTicked(c.value), c.ticked) << formatValue(c.value, FieldFormat::Text, 0);
    }
}

}  // namespace
}  // namespace levora::report
