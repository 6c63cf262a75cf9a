#pragma once

namespace ZMedia {

// Node count, bytes and the positions (ms) at both ends of a queue.
class IWrapperMultiQueueStatistics {
public:
    virtual ~IWrapperMultiQueueStatistics() = default;
    virtual int node_size() = 0;
    virtual long bytes() = 0;
    virtual long start_position() = 0;
    virtual long end_position() = 0;
};

}  // namespace ZMedia
