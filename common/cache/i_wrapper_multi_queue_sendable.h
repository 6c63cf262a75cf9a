#pragma once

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
    // ms 0 waits without limit (until an element, clear or destruction).
    virtual T *acquire(unsigned ms) = 0;
    virtual void clear() = 0;
};

}  // namespace ZMedia
