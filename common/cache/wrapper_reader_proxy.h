#pragma once

#include "common/cache/i_wrapper_multi_queue_statistics.h"
#include "common/cache/wrapper_reader.h"

namespace ZMedia {

// Lends a render's reader to another consumer (the seek synchroniser) while
// the render is paused. Does not own the reader.
template <typename T>
class WrapperReaderProxy : public IWrapperMultiQueueStatistics {
public:
    explicit WrapperReaderProxy(WrapperReader<T> *reader) : reader_(reader) {}

    int node_size() override { return reader_->node_size(); }
    long bytes() override { return reader_->bytes(); }
    long start_position() override { return reader_->start_position(); }
    long end_position() override { return reader_->end_position(); }

    T *read(unsigned timeout_ms) { return reader_->read(timeout_ms); }
    // The head stays queued; 0 waits until one arrives.
    T *peek(unsigned timeout_ms) { return reader_->peek(timeout_ms); }
    // Runs copy on the head under the queue's lock; false when none came in time.
    template <typename F>
    bool peek_with(unsigned timeout_ms, F &&copy) {
        return reader_->peek_with(timeout_ms, std::forward<F>(copy));
    }
    void recycle(T *element) { reader_->recycle(element); }
    JointIndex *get_joint_index() { return reader_->get_joint_index(); }

private:
    WrapperReader<T> *reader_;
};

}  // namespace ZMedia
