#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "component/player/player_command/wake_signal.h"

namespace ZMedia {

// A deque of owned elements shared between threads. What is still queued is
// freed with the deque.
template <typename T>
class ConcurrentDeque {
public:
    // `signal`, when given, is rung after every push.
    explicit ConcurrentDeque(WakeSignal *signal = nullptr) : signal_(signal) {}
    ConcurrentDeque(const ConcurrentDeque &) = delete;
    ConcurrentDeque &operator=(const ConcurrentDeque &) = delete;

    void push(std::unique_ptr<T> element) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            elements_.push_back(std::move(element));
        }
        cond_.notify_all();
        if (signal_)
            signal_->ring();
    }

    // Waits up to `timeout_ms` (0: without limit) for an element; null when
    // the time ran out.
    std::unique_ptr<T> pop(int timeout_ms) {
        std::unique_lock<std::mutex> lock(mutex_);
        auto has_element = [this] { return !elements_.empty(); };
        if (timeout_ms == 0)
            cond_.wait(lock, has_element);
        else if (!cond_.wait_for(lock, std::chrono::milliseconds(timeout_ms), has_element))
            return nullptr;
        return take_front();
    }

    // The front element, or null at once when there is none.
    std::unique_ptr<T> try_pop() {
        std::lock_guard<std::mutex> lock(mutex_);
        return elements_.empty() ? nullptr : take_front();
    }

    // Frees every queued element, outside the lock: a destructor may post.
    void clear() {
        std::deque<std::unique_ptr<T>> dropped;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            dropped.swap(elements_);
        }
    }

private:
    std::unique_ptr<T> take_front() {
        std::unique_ptr<T> element = std::move(elements_.front());
        elements_.pop_front();
        return element;
    }

    WakeSignal *const signal_;
    std::mutex mutex_;
    std::condition_variable cond_;
    std::deque<std::unique_ptr<T>> elements_;
};

}  // namespace ZMedia
