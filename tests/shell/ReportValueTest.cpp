#include "shell/ReportValue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>

namespace levora::shell {
namespace {

// The report's tick reads -1 as ticked, and its date fields format ISO text:
// a Yes/No or a date read as the database shows it ("True", "01/08/2014")
// would print wrong.
TEST(ReportValue, EveryFieldKindKeepsWhatTheReportReads) {
    struct Case {
        db::Value field;
        report::Value expected;
    };
    const Case cases[] = {
        {db::Value(), std::monostate{}},
        {db::Value(42), std::int64_t{42}},
        {db::Value(2.5), 2.5},
        {db::Value(true), std::int64_t{-1}},
        {db::Value(false), std::int64_t{0}},
        {db::Value(db::DateTime{2014, 8, 1}), std::string("2014-08-01")},
        {db::Value("Asha Rao"), std::string("Asha Rao")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.isNull() ? "Null" : c.field.toText());
        EXPECT_EQ(toReportValue(c.field), c.expected);
    }
}

}  // namespace
}  // namespace levora::shell
