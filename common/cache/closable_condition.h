#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace ZMedia {

// A condition variable whose waits take a time-out (ms 0: without limit) and
// also end on interrupt() (a clear) and for good on close() (destruction).
// Every call but notify_all() is made under the owner's mutex.
class ClosableCondition {
public:
    // Waits until ready() holds, the time ran out or the waits were
    // interrupted; false once closing, when the owner must not be touched.
    template <typename Ready>
    bool wait(std::unique_lock<std::mutex> &lock, unsigned ms, Ready ready) {
        uint64_t epoch = epoch_;
        ++waiters_;
        auto woken = [&] { return ready() || epoch != epoch_ || closing_; };
        if (ms == 0)
            cv_.wait(lock, woken);
        else
            cv_.wait_for(lock, std::chrono::milliseconds(ms), woken);
        --waiters_;
        if (closing_) {
            // The closer waits for the last waiter to leave.
            cv_.notify_all();
            return false;
        }
        return true;
    }

    // Ends the waits in progress; notify_all() once the mutex is released.
    void interrupt() { ++epoch_; }
    void notify_all() { cv_.notify_all(); }

    // Ends every wait and returns once all waiters have left.
    void close(std::unique_lock<std::mutex> &lock) {
        closing_ = true;
        cv_.notify_all();
        cv_.wait(lock, [this] { return waiters_ == 0; });
    }

private:
    std::condition_variable cv_;
    uint64_t epoch_ = 0;
    int waiters_ = 0;
    bool closing_ = false;
};

}  // namespace ZMedia
