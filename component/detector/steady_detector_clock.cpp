#include "component/detector/steady_detector_clock.h"

#include <chrono>

extern "C" {
#include <libavutil/time.h>
}

namespace ZMedia {

int64_t SteadyDetectorClock::now_ms() { return av_gettime_relative() / 1000; }

void SteadyDetectorClock::sleep_ms(int64_t ms, const std::atomic<bool> &stop) {
    std::unique_lock<std::mutex> lock(mutex_);
    cv_.wait_for(lock, std::chrono::milliseconds(ms), [&stop] { return stop.load(); });
}

void SteadyDetectorClock::wake() {
    // Taking the mutex orders the stop flag's store before a sleeper's check.
    { std::lock_guard<std::mutex> lock(mutex_); }
    cv_.notify_all();
}

}  // namespace ZMedia
