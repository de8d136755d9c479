/*
 * Checks the text groupDigits makes of a number, one table row at a time. The first test hands it
 * a locale; the second leaves the locale out, so the result depends on LC_ALL, LC_NUMERIC and
 * LANG, which ScopedEnv sets for one row and then puts back.
 */
#include "platform/basic/Grouping.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include "tests/platform/basic/TestSupport.h"

#include <optional>
#include <string>

namespace levora::basic {
namespace {

using testsupport::ScopedEnv;

TEST(Grouping, FollowsTheLocalesGrouping) {
    struct Case {
        const char* locale;
        double value;
        int decimals;
        const char* expected;
    };
    // Indian grouping takes three digits and then pairs, so 12345678 becomes 1,23,45,678. The last
    // row rounds -0.2 to no decimals and must lose its sign too, giving 0 and not -0.
    const Case cases[] = {
        {"en_IN", 151051, 0, "1,51,051"},
        {"en_IN", 12345678, 0, "1,23,45,678"},
        {"en_IN", 999, 0, "999"},
        {"en_US", 151051, 0, "151,051"},
        {"en_US", -1234567, 0, "-1,234,567"},
        {"en_US", 150000, 2, "150,000.00"},
        {"de_DE", 151051, 0, "151.051"},
        {"C", 151051, 0, "151051"},
        {"en_US", -0.2, 0, "0"},
    };
    for (const auto& c : cases) {
        const QLocale locale = std::string(c.locale) == "C" ? QLocale::c() : QLocale(c.locale);
        EXPECT_EQ(groupDigits(c.value, c.decimals, locale), c.expected) << c.locale;
    }
}

TEST(Grouping, UserLocaleComesFromTheEnvironment) {
    struct Case {
        const char* lcAll;
        const char* lcNumeric;
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {
        {"en_IN.UTF-8", "en_US.UTF-8", nullptr, "1,51,051"},  // LC_ALL wins
        {nullptr, "en_US.UTF-8", "en_IN", "151,051"},
        {nullptr, nullptr, "en_IN.UTF-8", "1,51,051"},
        {"", "", "de_DE@euro", "151.051"},
        {"C.UTF-8", nullptr, "en_IN", "151051"},
        {"POSIX", nullptr, nullptr, "151051"},
        {nullptr, nullptr, nullptr, "151051"},
        {"xx_YY", nullptr, nullptr, "151051"},
    };
    for (const auto& c : cases) {
        // Each row sets or clears all three variables, so a value from the surrounding environment
        // cannot decide a result. An empty value counts as unset: the row with two empty strings
        // falls through to LANG.
        ScopedEnv all("LC_ALL", c.lcAll);
        ScopedEnv numeric("LC_NUMERIC", c.lcNumeric);
        ScopedEnv lang("LANG", c.lang);
        EXPECT_EQ(groupDigits(151051), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcNumeric ? c.lcNumeric : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

}  // namespace
}  // namespace levora::basic
