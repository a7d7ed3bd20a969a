#pragma once

#include <cstdint>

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
};

class SystemClock : public Clock {
  public:
    std::int64_t now_ms() override;
    void sleep_ms(int ms) override;
    int wall_second() override;
};

} // namespace sendolin
