#pragma once

#include <condition_variable>
#include <mutex>

namespace ZMedia {

// Lets one thread wait on several queues at once: each queue that shares the
// signal rings it on push. A ring that comes before the wait is not lost.
class WakeSignal {
public:
    void ring() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            rung_ = true;
        }
        cond_.notify_all();
    }

    // Returns once rung since the last wait, and clears the ring.
    void wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        cond_.wait(lock, [this] { return rung_; });
        rung_ = false;
    }

private:
    std::mutex mutex_;
    std::condition_variable cond_;
    bool rung_ = false;
};

}  // namespace ZMedia
