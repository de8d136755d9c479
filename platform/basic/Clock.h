#pragma once

#include <chrono>

namespace levora::basic {

// Time as the App and its timers see it. Tests use ManualClock to pin the
// date and time and to step timers by hand.
class Clock {
  public:
    virtual ~Clock() = default;
    // Local wall-clock date and time, to the second.
    virtual std::chrono::local_seconds now() const = 0;
    // Milliseconds on a clock that never goes back, for timers.
    virtual std::chrono::milliseconds monotonic() const = 0;
};

class SystemClock final : public Clock {
  public:
    std::chrono::local_seconds now() const override;
    std::chrono::milliseconds monotonic() const override;
};

class ManualClock final : public Clock {
  public:
    explicit ManualClock(std::chrono::local_seconds start = std::chrono::local_days{
                             std::chrono::year{2015} / 1 / 1});

    std::chrono::local_seconds now() const override;
    std::chrono::milliseconds monotonic() const override;

    // Sets the wall clock; the monotonic clock is left alone.
    void set(std::chrono::local_seconds when);
    // Moves both clocks forward.
    void advance(std::chrono::milliseconds step);

  private:
    std::chrono::local_time<std::chrono::milliseconds> wall_;
    std::chrono::milliseconds monotonic_{0};
};

}  // namespace levora::basic
