#pragma once

namespace ZMedia {

// What a queued wrapper is.
enum JointWrapperFlag {
    WRAPPER_FLAG_DATA = 1,
    // First element of every queue a demux loop starts; no data.
    WRAPPER_FLAG_START = 2,
    // End of a stream; no data.
    WRAPPER_FLAG_END = 3,
};

}  // namespace ZMedia
