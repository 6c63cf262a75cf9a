#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "common/cache/i_cache_factory.h"
#include "common/cache/closable_condition.h"
#include "common/log/base_log.h"
#include "common/log/atomic_logable.h"

namespace ZMedia {

// A bounded free list of reusable elements. Each element handed out carries
// the number of holders that still have to return it: 1 after acquire, the
// number of queues it went into after a send. It goes back to the free list
// when the last holder returned it, however readers come and go meanwhile.
template <typename T>
class ConcurrentCachePool : public AtomicLogable {
public:
    ConcurrentCachePool(BaseLog *log, int capacity, ICacheFactory<T> *factory)
        : AtomicLogable(log), capacity_(capacity), factory_(factory) {}

    ConcurrentCachePool(const ConcurrentCachePool &) = delete;
    ConcurrentCachePool &operator=(const ConcurrentCachePool &) = delete;

    void set_log(BaseLog *log) {
        AtomicLogable::set_log(log);
        factory_->set_log(log);
    }

    // Wakes blocked acquirers, waits for them to leave, then destroys every
    // element the pool created.
    ~ConcurrentCachePool() override {
        std::unique_lock<std::mutex> lock(mutex_);
        cond_.close(lock);
        for (auto &entry : holders_)
            factory_->destroy(entry.first);
        holders_.clear();
        free_list_.clear();
    }

    int capacity() const { return capacity_; }

    // Reuses the longest-free element, creates one while below capacity, or
    // waits (ms 0: without limit) for a return; null after the time-out, on
    // interrupt_waits(), on destruction and once `stop` is set (a setter
    // calls wake_waiters() after setting it).
    T *acquire(unsigned ms, const std::atomic<bool> *stop = nullptr) {
        std::unique_lock<std::mutex> lock(mutex_);
        auto stopped = [stop] { return stop && stop->load(); };
        if (!cond_.wait(lock, ms, [&] { return !free_list_.empty() || created_ < capacity_ || stopped(); }) ||
            stopped())
            return nullptr;
        T *element = nullptr;
        if (!free_list_.empty()) {
            element = free_list_.front();
            free_list_.pop_front();
        } else if (created_ < capacity_) {
            element = factory_->create();
            if (!element)
                return nullptr;
            ++created_;
        } else {
            return nullptr;
        }
        holders_[element] = 1;
        return element;
    }

    // One holder returns the element; the last return makes it reusable.
    void recycle(T *element) {
        if (!element)
            return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto found = holders_.find(element);
            if (found == holders_.end() || found->second <= 0) {
                ZLOG(log_, LOG_LEVEL_ERROR, "recycle of an element that is not out %p",
                     static_cast<void *>(element));
                return;
            }
            if (--found->second > 0)
                return;
            element->recycle();
            free_list_.push_back(element);
        }
        cond_.notify_all();
    }

    // The element was sent into `queues` queues: that many returns are due.
    void set_holders(T *element, int queues) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = holders_.find(element);
        if (found != holders_.end() && found->second > 0)
            found->second = queues;
    }

    // More queues hold the element (a reader joined and copied it, or it was
    // moved into several queues).
    void add_holders(T *element, int count) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = holders_.find(element);
        if (found != holders_.end() && found->second > 0)
            found->second += count;
    }

    // Has every acquire() look at its stop flag again.
    void wake_waiters() {
        { std::lock_guard<std::mutex> lock(mutex_); }
        cond_.notify_all();
    }

    // Makes current acquire() waits return (with an element if one is free).
    void interrupt_waits() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            cond_.interrupt();
        }
        cond_.notify_all();
    }

private:
    const int capacity_;
    int created_ = 0;
    std::unique_ptr<ICacheFactory<T>> factory_;
    std::mutex mutex_;
    ClosableCondition cond_;
    std::deque<T *> free_list_;
    // Every created element with its outstanding returns; 0 while free.
    std::unordered_map<T *, int> holders_;
};

}  // namespace ZMedia
