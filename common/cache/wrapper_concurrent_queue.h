#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>

#include "common/cache/closable_condition.h"
#include "common/cache/concurrent_cache_pool.h"
#include "common/cache/i_wrapper_multi_queue_statistics.h"
#include "common/cache/wrapper_bytes.h"
#include "common/log/logable.h"

namespace ZMedia {

// One reader's queue of a multi-queue, with running statistics over the
// elements that have a position (markers and position-less data count only
// as nodes).
template <typename T>
class WrapperConcurrentQueue : public IWrapperMultiQueueStatistics, public Logable {
public:
    explicit WrapperConcurrentQueue(BaseLog *log) : Logable(log) {}

    WrapperConcurrentQueue(const WrapperConcurrentQueue &) = delete;
    WrapperConcurrentQueue &operator=(const WrapperConcurrentQueue &) = delete;

    // Wakes blocked readers and waits until they have left.
    ~WrapperConcurrentQueue() override {
        std::unique_lock<std::mutex> lock(mutex_);
        cond_.close(lock);
    }

    void push(T *element) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(element);
            if (element && element->position() != -1) {
                end_position_ = element->position();
                bytes_ += wrapper_bytes(element);
                if (start_position_ == 0)
                    start_position_ = element->position();
            }
        }
        cond_.notify_all();
    }

    // ms 0 waits without limit; a wait also ends on clear and destruction.
    T *pop(unsigned ms) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!wait_for_element(lock, ms))
            return nullptr;
        T *element = queue_.front();
        queue_.pop_front();
        if (element && element->position() != -1) {
            bytes_ -= wrapper_bytes(element);
            if (queue_.empty()) {
                start_position_ = 0;
                end_position_ = 0;
            } else if (queue_.front() && queue_.front()->position() != -1) {
                start_position_ = queue_.front()->position();
            }
        }
        return element;
    }

    T *peek(unsigned ms) {
        std::unique_lock<std::mutex> lock(mutex_);
        return wait_for_element(lock, ms) ? queue_.front() : nullptr;
    }

    // Runs copy(head) under the queue's lock: a consumer that shares the queue
    // with another may not read a peeked head once the lock is gone, as the
    // other may have taken and recycled it. False when none came in time.
    template <typename F>
    bool peek_with(unsigned ms, F &&copy) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!wait_for_element(lock, ms) || !queue_.front())
            return false;
        copy(*queue_.front());
        return true;
    }

    int node_size() override {
        std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<int>(queue_.size());
    }
    long bytes() override { return bytes_; }
    long start_position() override { return start_position_; }
    long end_position() override { return end_position_; }

    // Empties the queue, returning each element to the pool, and wakes waiters.
    void drain_into(ConcurrentCachePool<T> *pool) {
        std::deque<T *> taken;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            taken.swap(queue_);
            bytes_ = 0;
            start_position_ = 0;
            end_position_ = 0;
            cond_.interrupt();
        }
        cond_.notify_all();
        for (T *element : taken)
            pool->recycle(element);
    }

    // Gives an empty queue this queue's contents and statistics; every copied
    // element gains a holder in the pool before this queue can let it go.
    void copy_into(WrapperConcurrentQueue<T> *target, ConcurrentCachePool<T> *pool) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::lock_guard<std::mutex> target_lock(target->mutex_);
        for (T *element : queue_) {
            pool->add_holder(element);
            target->queue_.push_back(element);
        }
        target->bytes_ = bytes_.load();
        target->start_position_ = start_position_.load();
        target->end_position_ = end_position_.load();
    }

private:
    // False when the wait ended without an element.
    bool wait_for_element(std::unique_lock<std::mutex> &lock, unsigned ms) {
        return cond_.wait(lock, ms, [this] { return !queue_.empty(); }) && !queue_.empty();
    }

    std::mutex mutex_;
    ClosableCondition cond_;
    std::deque<T *> queue_;
    std::atomic<int64_t> bytes_{0};
    std::atomic<int64_t> start_position_{0};
    std::atomic<int64_t> end_position_{0};
};

}  // namespace ZMedia
