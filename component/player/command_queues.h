#pragma once

#include <atomic>
#include <memory>

#include "component/player/player_command/concurrent_deque.h"
#include "component/player/player_command/wake_signal.h"

namespace ZMedia {

// The two command queues of a command loop. One wait covers both; a high
// command always goes before a low one.
template <typename C>
class CommandQueues {
public:
    void push_high(std::unique_ptr<C> command) { high_.push(std::move(command)); }
    void push_low(std::unique_ptr<C> command) { low_.push(std::move(command)); }

    // The next command, waiting for one; null once `stop` is set and wake() rang.
    std::unique_ptr<C> next(const std::atomic<bool> &stop) {
        for (;;) {
            if (stop)
                return nullptr;
            std::unique_ptr<C> command = high_.try_pop();
            if (!command)
                command = low_.try_pop();
            if (command)
                return command;
            signal_.wait();
        }
    }

    void wake() { signal_.ring(); }

    // Frees every queued command unrun, high ones first.
    void clear() {
        high_.clear();
        low_.clear();
    }

private:
    WakeSignal signal_;
    ConcurrentDeque<C> high_{&signal_};
    ConcurrentDeque<C> low_{&signal_};
};

}  // namespace ZMedia
