#pragma once

#include <atomic>

#include "common/cache/i_wrapper_multi_queue_statistics.h"

namespace ZMedia {

// What the producer of a multi-queue holds.
template <typename T>
class IWrapperMultiQueueSendable : public virtual IWrapperMultiQueueStatistics {
public:
    // Broadcasts the element to every reader's queue.
    virtual void send(T *element) = 0;
    virtual int max_node_size() = 0;
    // Returns an acquired element that was not sent.
    virtual void recycle(T *element) = 0;
    // ms 0 waits without limit (until an element, clear or destruction);
    // with `stop`, also until it is set and wake_acquirers() called.
    virtual T *acquire(unsigned ms, const std::atomic<bool> *stop = nullptr) = 0;
    // Has every acquire() look at its stop flag again.
    virtual void wake_acquirers() = 0;
    virtual void clear() = 0;
};

}  // namespace ZMedia
