/*
 * Checks the conversions between day-first dates as typed, ISO text as stored and chrono values.
 * Readers that return text answer a bad date with an empty string, so callers can test for that
 * instead of catching an error. The day-first reader takes one or two digits for day and month,
 * while the stored form must have its full width.
 */
#include "platform/basic/Dates.h"

#include <gtest/gtest.h>

namespace levora::basic {
namespace {

using namespace std::chrono;

TEST(Dates, ReadsDayFirstDates) {
    struct Case {
        const char* text;
        const char* iso;  // nullptr: does not read as a date
    };
    const Case cases[] = {
        {"25/02/2015", "2015-02-25"}, {"1/2/2015", "2015-02-01"},
        {"01/12/2014", "2014-12-01"}, {"29/02/2016", "2016-02-29"},
        {"29/02/2015", nullptr},      {"31/04/2015", nullptr},
        {"00/01/2015", nullptr},      {"12/13/2015", nullptr},
        {"02/25/2015", nullptr},  // month first is not a date here
        {"__/__/____", nullptr},      {"", nullptr},
        {"1/2/15", nullptr},          {"123/2/2015", nullptr},
        {"1/2/20155", nullptr},       {" 1/2/2015", nullptr},
        {"1-2-2015", nullptr},        {"25/02/2015x", nullptr},
        {"1/1/0099", nullptr},        {"31/12/9999", "9999-12-31"},
    };
    for (const auto& c : cases) {
        // Both functions must agree on each text: where isDate says no, dayFirstToIso gives "".
        EXPECT_EQ(isDate(c.text), c.iso != nullptr) << c.text;
        EXPECT_EQ(dayFirstToIso(c.text), c.iso ? c.iso : "") << c.text;
    }
}

TEST(Dates, WritesTwoDigitDayAndMonth) {
    EXPECT_EQ(formatDate(2015y / 2 / 1), "01/02/2015");
    EXPECT_EQ(formatDate(2014y / 12 / 31), "31/12/2014");
    EXPECT_EQ(toIsoDate(2015y / 2 / 1), "2015-02-01");
}

TEST(Dates, ReadsStoredIsoForms) {
    struct Case {
        const char* text;
        const char* dayFirst;
    };
    // The time is dropped from the result but still checked: 24:00:00, a missing seconds part or a
    // T in place of the blank makes the whole text unreadable.
    const Case cases[] = {
        {"2015-02-25", "25/02/2015"},
        {"2015-02-25 08:23:27", "25/02/2015"},
        {"2015-02-30", ""},
        {"2015-2-5", ""},
        {"2015-02-25 24:00:00", ""},
        {"2015-02-25T08:23:27", ""},
        {"2015-02-25 08:23", ""},
        {"25/02/2015", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isoToDayFirst(c.text), c.dayFirst) << c.text;
    }
}

TEST(Dates, DateTimeRoundTrip) {
    const DateTime t = local_days{2015y / 2 / 25} + 8h + 23min + 27s;
    EXPECT_EQ(toIsoDateTime(t), "2015-02-25 08:23:27");
    EXPECT_EQ(parseIsoDateTime("2015-02-25 08:23:27"), t);
    // A date without a time reads as midnight, and midnight is written out in full below.
    EXPECT_EQ(parseIsoDateTime("2015-02-25"), DateTime{local_days{2015y / 2 / 25}});
    EXPECT_EQ(toIsoDateTime(local_days{2015y / 1 / 1}), "2015-01-01 00:00:00");
}

}  // namespace
}  // namespace levora::basic
