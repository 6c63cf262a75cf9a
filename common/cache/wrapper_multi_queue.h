#pragma once

#include <algorithm>
#include <deque>
#include <list>
#include <memory>
#include <mutex>

#include "common/cache/concurrent_cache_pool.h"
#include "common/cache/i_cache_factory.h"
#include "common/cache/i_wrapper_multi_queue_readable.h"
#include "common/cache/i_wrapper_multi_queue_sendable.h"
#include "common/cache/normal_cache_factory.h"
#include "common/cache/wrapper_concurrent_queue.h"
#include "common/cache/wrapper_reader.h"
#include "common/log/atomic_logable.h"
#include "common/model/joint_index.h"

namespace ZMedia {

// One sender, any number of readers, one bounded pool. A sent element goes to
// every reader's queue as the same pointer and returns to the pool once every
// queue it went into has given it back.
//
// Lock order: list mutex, then a queue's mutex, then the pool's mutex.
template <typename T>
class WrapperMultiQueue : public IWrapperMultiQueueReadable<T>,
                          public IWrapperMultiQueueSendable<T>,
                          public AtomicLogable {
public:
    // With share_pool_of, that queue's pool is used (and must outlive this
    // queue); otherwise a pool of `capacity` elements from `factory`, or from
    // a NormalCacheFactory when none is given. The factory is owned.
    WrapperMultiQueue(BaseLog *log, JointIndex *key, WrapperMultiQueue<T> *share_pool_of,
                      int capacity, ICacheFactory<T> *factory = nullptr)
        : AtomicLogable(log), key_(key) {
        std::unique_ptr<ICacheFactory<T>> owned_factory(factory);
        if (share_pool_of) {
            pool_ = share_pool_of->pool_;
        } else {
            if (!owned_factory)
                owned_factory.reset(new NormalCacheFactory<T>(log));
            own_pool_.reset(new ConcurrentCachePool<T>(log, capacity, owned_factory.release()));
            pool_ = own_pool_.get();
        }
        queues_.push_back(std::make_unique<WrapperConcurrentQueue<T>>(log));
    }

    WrapperMultiQueue(const WrapperMultiQueue &) = delete;
    WrapperMultiQueue &operator=(const WrapperMultiQueue &) = delete;

    ~WrapperMultiQueue() override {
        std::lock_guard<std::mutex> lock(list_mutex_);
        for (auto &queue : queues_)
            queue->drain_into(pool_);
        readers_.clear();
        queues_.clear();
        own_pool_.reset();
    }

    // A queue handed to another owner logs to that owner's logger from now
    // on, its own pool (and the elements it makes) too.
    void set_log(BaseLog *log) {
        AtomicLogable::set_log(log);
        if (own_pool_)
            own_pool_->set_log(log);
    }

    // The first reader takes the initial queue with whatever waits in it; a
    // later reader starts where the first listed reader stands.
    WrapperReader<T> *create_reader() override {
        std::lock_guard<std::mutex> lock(list_mutex_);
        WrapperConcurrentQueue<T> *queue = nullptr;
        if (!first_reader_taken_) {
            first_reader_taken_ = true;
            queue = queues_.front().get();
        } else {
            auto joined = std::make_unique<WrapperConcurrentQueue<T>>(log_);
            queues_.front()->copy_into(joined.get(), pool_);
            queue = joined.get();
            queues_.push_back(std::move(joined));
        }
        readers_.push_back(std::make_unique<WrapperReader<T>>(log_, pool_, queue, key_));
        return readers_.back().get();
    }

    // Returns what waits in the reader's queue to the pool and deletes the
    // reader. Elements the consumer still holds must be recycled before.
    bool recycle_reader(WrapperReader<T> *reader) override {
        if (!reader)
            return false;
        std::lock_guard<std::mutex> lock(list_mutex_);
        auto owned = std::find_if(readers_.begin(), readers_.end(),
                                  [reader](const auto &entry) { return entry.get() == reader; });
        if (owned == readers_.end())
            return false;
        WrapperConcurrentQueue<T> *queue = reader->queue_;
        queue->drain_into(pool_);
        if (queues_.size() == 1) {
            first_reader_taken_ = false;
        } else {
            queues_.remove_if([queue](const auto &entry) { return entry.get() == queue; });
        }
        readers_.erase(owned);
        return true;
    }

    // Moves what waits in this queue's first reader queue, in order, behind
    // everything in every reader queue of `target`, and wakes its readers.
    // Each moved element is then owed once by each of the target's queues.
    // Both must share one pool; false, with nothing moved, otherwise.
    bool splice_into(WrapperMultiQueue<T> *target) {
        if (!target || target == this || target->pool_ != pool_) {
            ZLOG(log_, LOG_LEVEL_ERROR, "splice refused: not a queue of the same pool");
            return false;
        }
        std::scoped_lock lock(list_mutex_, target->list_mutex_);
        std::deque<T *> moved = queues_.front()->take_all();
        int extra_holders = static_cast<int>(target->queues_.size()) - 1;
        if (extra_holders > 0) {
            for (T *element : moved)
                pool_->add_holders(element, extra_holders);
        }
        for (auto &queue : target->queues_)
            queue->push_all(moved);
        return true;
    }

    JointIndex *get_joint_index() const { return key_; }

    void send(T *element) override {
        std::lock_guard<std::mutex> lock(list_mutex_);
        pool_->set_holders(element, static_cast<int>(queues_.size()));
        for (auto &queue : queues_)
            queue->push(element);
    }

    void recycle(T *element) override { pool_->recycle(element); }

    T *acquire(unsigned ms, const std::atomic<bool> *stop = nullptr) override { return pool_->acquire(ms, stop); }
    void wake_acquirers() override { pool_->wake_waiters(); }

    // Returns every queued element to the pool and wakes every waiting reader
    // and acquirer.
    void clear() override {
        std::lock_guard<std::mutex> lock(list_mutex_);
        for (auto &queue : queues_)
            queue->drain_into(pool_);
        pool_->interrupt_waits();
    }

    int node_size() override {
        std::lock_guard<std::mutex> lock(list_mutex_);
        return queues_.front()->node_size();
    }
    int max_node_size() override { return pool_->capacity(); }
    long bytes() override {
        std::lock_guard<std::mutex> lock(list_mutex_);
        return queues_.front()->bytes();
    }
    long start_position() override {
        std::lock_guard<std::mutex> lock(list_mutex_);
        return queues_.front()->start_position();
    }
    long end_position() override {
        std::lock_guard<std::mutex> lock(list_mutex_);
        return queues_.front()->end_position();
    }

private:
    std::unique_ptr<ConcurrentCachePool<T>> own_pool_;
    ConcurrentCachePool<T> *pool_ = nullptr;
    std::mutex list_mutex_;
    // Never empty: the initial queue stays while no reader has it.
    std::list<std::unique_ptr<WrapperConcurrentQueue<T>>> queues_;
    std::list<std::unique_ptr<WrapperReader<T>>> readers_;
    bool first_reader_taken_ = false;
    JointIndex *key_;
};

}  // namespace ZMedia
