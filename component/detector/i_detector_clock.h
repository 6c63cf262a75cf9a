#pragma once

#include <atomic>
#include <cstdint>

namespace ZMedia {

// The detector thread's time: a monotonic clock and the pause between ticks.
class IDetectorClock {
public:
    virtual ~IDetectorClock() = default;
    // Monotonic milliseconds.
    virtual int64_t now_ms() = 0;
    // Pauses for ms, or less once `stop` is set and wake() was called.
    virtual void sleep_ms(int64_t ms, const std::atomic<bool> &stop) = 0;
    // Ends a pause whose stop flag was just set.
    virtual void wake() = 0;
};

}  // namespace ZMedia
