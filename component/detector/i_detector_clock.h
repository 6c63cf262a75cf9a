#pragma once

#include <cstdint>

namespace ZMedia {

class TaskRunner;

// The detector thread's time: a monotonic clock and the pause between ticks.
class IDetectorClock {
public:
    virtual ~IDetectorClock() = default;
    // Monotonic milliseconds.
    virtual int64_t now_ms() = 0;
    // Pauses the task for ms, or less once the task is stopped.
    virtual void sleep_ms(int64_t ms, TaskRunner &task) = 0;
};

}  // namespace ZMedia
