/*
 * Supplies the detector's monotonic time from FFmpeg and its stoppable pause from the task itself.
 */
#include "component/detector/steady_detector_clock.h"

extern "C" {
#include <libavutil/time.h>
}

#include "common/sync/task_runner.h"

namespace ZMedia {

// Integer division drops the remainder: 1999 microseconds give 1.
int64_t SteadyDetectorClock::now_ms() { return av_gettime_relative() / 1000; }

void SteadyDetectorClock::sleep_ms(int64_t ms, TaskRunner &task) { task.sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace ZMedia
