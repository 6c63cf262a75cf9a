/*
 * Polls a condition on the calling thread, testing it before the clock, so that even a zero
 * timeout tries it once.
 */
#include "eventually.h"

#include <chrono>
#include <thread>

namespace ZMedia::test {

bool eventually(const std::function<bool()> &cond, int timeout_ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace ZMedia::test
