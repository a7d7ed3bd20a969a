#pragma once

#include <cstdint>
#include <functional>

namespace sendolin {

/// Time as the transfer sees it; tests replace it with a virtual clock.
class Clock {
  public:
    virtual ~Clock() = default;
    /// Milliseconds on a steady clock.
    virtual std::int64_t now_ms() = 0;
    virtual void sleep_ms(int ms) = 0;
    /// The seconds (0..59) of the current time of day.
    virtual int wall_second() = 0;
    /// A clock that really sleeps asks `stop_sleeping` at least every 100 ms
    /// and ends the sleep when it says so; empty: sleeps run to their end.
    virtual void set_interruption(std::function<bool()> stop_sleeping) { (void)stop_sleeping; }
};

class SystemClock : public Clock {
  public:
    std::int64_t now_ms() override;
    void sleep_ms(int ms) override;
    int wall_second() override;
    void set_interruption(std::function<bool()> stop_sleeping) override {
        stop_sleeping_ = std::move(stop_sleeping);
    }

  private:
    std::function<bool()> stop_sleeping_;
};

} // namespace sendolin
