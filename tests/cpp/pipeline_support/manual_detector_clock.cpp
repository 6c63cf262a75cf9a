/*
 * Lets a test step a detector through its pauses by counting ticks granted, consumed and finished.
 * tick() and sleep_ms() hand control to each other over one condition variable.
 */
#include "manual_detector_clock.h"

#include <chrono>

#include "common/sync/task_runner.h"

namespace ZMedia::test {

int64_t ManualDetectorClock::now_ms() {
    std::lock_guard<std::mutex> lock(mutex_);
    return now_;
}

void ManualDetectorClock::sleep_ms(int64_t ms, TaskRunner &task) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Pausing again means that the work of every consumed tick is done. After the first tick
    // consumed_ is 1, and the next pause sets finished_ to 1, which releases the tick() waiting
    // for target 1.
    finished_ = consumed_;
    cv_.notify_all();
    // The task's stop does not signal this clock: look for it now and then.
    while (consumed_ >= granted_ && !task.stop_requested())
        cv_.wait_for(lock, std::chrono::milliseconds(5));
    if (task.stop_requested()) {
        ++stops_;
        cv_.notify_all();
        return;
    }
    ++consumed_;
    now_ += ms;
}

bool ManualDetectorClock::tick(int count) {
    std::unique_lock<std::mutex> lock(mutex_);
    const long stops_before = stops_;
    for (int i = 0; i < count; ++i) {
        long target = ++granted_;
        cv_.notify_all();
        if (!cv_.wait_for(lock, std::chrono::seconds(10),
                          [&] { return finished_ >= target || stops_ > stops_before; }))
            return false;
    }
    return true;
}

}  // namespace ZMedia::test
