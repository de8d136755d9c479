/*
 * Checks that a ManualClock moves only as told, with a wall time that can be set apart from its
 * timer, and that SystemClock agrees with the C library's local time.
 */
#include "platform/basic/Clock.h"

#include <gtest/gtest.h>

namespace levora::basic {
namespace {

using namespace std::chrono;

TEST(ManualClock, AdvancesWallAndMonotonicTogether) {
    ManualClock clock(local_days{2015y / 2 / 25} + 23h + 59min + 59s);
    const auto start = clock.monotonic();
    // The 999 ms do not show in now() but are kept: 1 ms more completes the second and carries the
    // time over midnight.
    clock.advance(999ms);
    EXPECT_EQ(clock.now(), local_days{2015y / 2 / 25} + 23h + 59min + 59s);  // whole seconds
    clock.advance(1ms);
    EXPECT_EQ(clock.now(), local_seconds{local_days{2015y / 2 / 26}});
    EXPECT_EQ(clock.monotonic() - start, 1000ms);

    clock.set(local_days{2014y / 1 / 1});
    EXPECT_EQ(clock.now(), local_seconds{local_days{2014y / 1 / 1}});
    EXPECT_EQ(clock.monotonic() - start, 1000ms);  // setting the date moves no timer
}

TEST(SystemClock, MatchesTheLocalTime) {
    SystemClock clock;
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    const auto now = clock.now();
    const year_month_day today{floor<days>(now)};
    // Allow for a day change between the two readings.
    const year_month_day expected{year{tm.tm_year + 1900}, month{unsigned(tm.tm_mon + 1)},
                                  day{unsigned(tm.tm_mday)}};
    // Counted in days since the epoch, so 31 January and 1 February differ by 1.
    EXPECT_LE(abs((local_days{today} - local_days{expected}).count()), 1);

    const auto a = clock.monotonic();
    const auto b = clock.monotonic();
    // Two readings may fall on the same tick, so equal is allowed.
    EXPECT_GE(b, a);
}

}  // namespace
}  // namespace levora::basic
