/*
 * Reads local time and a steady tick count from the system, or from two stored values that move
 * only when told to.
 */
#include "platform/basic/Clock.h"

#include <ctime>

namespace levora::basic {

using namespace std::chrono;

local_seconds SystemClock::now() const {
    const std::time_t t = system_clock::to_time_t(system_clock::now());
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0, so 115 and 0 become January 2015.
    const year_month_day date{year{tm.tm_year + 1900}, month{static_cast<unsigned>(tm.tm_mon + 1)},
                              day{static_cast<unsigned>(tm.tm_mday)}};
    return local_days{date} + hours{tm.tm_hour} + minutes{tm.tm_min} + seconds{tm.tm_sec};
}

milliseconds SystemClock::monotonic() const {
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch());
}

ManualClock::ManualClock(local_seconds start) : wall_(start) {}

// wall_ keeps the milliseconds, so two steps of 600 ms show here as one second passed.
local_seconds ManualClock::now() const { return floor<seconds>(wall_); }

milliseconds ManualClock::monotonic() const { return monotonic_; }

void ManualClock::set(local_seconds when) { wall_ = when; }

void ManualClock::advance(milliseconds step) {
    wall_ += step;
    monotonic_ += step;
}

}  // namespace levora::basic
