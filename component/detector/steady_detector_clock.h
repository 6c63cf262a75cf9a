#pragma once

#include "component/detector/i_detector_clock.h"

namespace ZMedia {

// The real clock: microseconds of the monotonic clock divided by 1000, and a
// pause that a stop cuts short.
class SteadyDetectorClock : public IDetectorClock {
public:
    int64_t now_ms() override;
    void sleep_ms(int64_t ms, TaskRunner &task) override;
};

}  // namespace ZMedia
