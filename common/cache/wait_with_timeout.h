#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace ZMedia {

// Waits until ready() holds; ms 0 means without limit, otherwise at most ms
// milliseconds on the monotonic clock.
template <typename Ready>
void wait_with_timeout(std::condition_variable &cv, std::unique_lock<std::mutex> &lock,
                       unsigned ms, Ready ready) {
    if (ms == 0)
        cv.wait(lock, ready);
    else
        cv.wait_for(lock, std::chrono::milliseconds(ms), ready);
}

}  // namespace ZMedia
