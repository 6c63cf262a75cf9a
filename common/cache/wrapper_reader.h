/*
 * Gives one consumer access to its own queue: read and peek go to the queue, while recycle goes to
 * the pool, which counts the returns still due. An element taken by read has left the queue, so
 * draining the queue no longer returns it. The reader owns neither the queue nor the pool.
 */
#pragma once

#include <utility>

#include "common/cache/concurrent_cache_pool.h"
#include "common/cache/i_wrapper_multi_queue_statistics.h"
#include "common/cache/wrapper_concurrent_queue.h"
#include "common/log/logable.h"
#include "common/model/joint_index.h"

namespace ZMedia {

template <typename T>
class WrapperMultiQueue;

// A consumer's handle on its own queue of a multi-queue. Every element read
// must be given back through recycle().
template <typename T>
class WrapperReader : public IWrapperMultiQueueStatistics, public Logable {
public:
    WrapperReader(BaseLog *log, ConcurrentCachePool<T> *pool, WrapperConcurrentQueue<T> *queue,
                  JointIndex *key)
        : Logable(log), pool_(pool), queue_(queue), key_(key) {}

    T *read(unsigned ms) { return queue_->pop(ms); }
    // The head stays queued and its return stays due, so recycle it only after a read has taken it
    // out.
    T *peek(unsigned ms) { return queue_->peek(ms); }
    template <typename F>
    bool peek_with(unsigned ms, F &&copy) {
        return queue_->peek_with(ms, std::forward<F>(copy));
    }
    void recycle(T *element) { pool_->recycle(element); }

    int node_size() override { return queue_->node_size(); }
    long bytes() override { return queue_->bytes(); }
    long start_position() override { return queue_->start_position(); }
    long end_position() override { return queue_->end_position(); }

    JointIndex *get_joint_index() const { return key_; }

private:
    template <typename>
    friend class WrapperMultiQueue;

    ConcurrentCachePool<T> *pool_;
    WrapperConcurrentQueue<T> *queue_;
    JointIndex *key_;
};

}  // namespace ZMedia
