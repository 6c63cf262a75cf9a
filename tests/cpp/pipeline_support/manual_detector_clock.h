#pragma once

#include <condition_variable>
#include <mutex>

#include "component/detector/i_detector_clock.h"

namespace ZMedia::test {

// A detector clock the test drives: every pause waits for tick(), which
// advances the time by the pause and returns once the detector finished the
// work of that tick (it is pausing again, or stopped).
class ManualDetectorClock : public IDetectorClock {
public:
    int64_t now_ms() override;
    void sleep_ms(int64_t ms, TaskRunner &task) override;

    // False when the detector did not come back within a few seconds.
    bool tick(int count = 1);

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    // Starts above 0: the detector treats a time of 0 as none.
    int64_t now_ = 1000;
    long granted_ = 0;
    long consumed_ = 0;
    long finished_ = 0;
    // Stops seen by sleep_ms: a tick waits only for one that comes while it
    // waits, not for the stop of a detector run that ended before it.
    long stops_ = 0;
};

}  // namespace ZMedia::test
