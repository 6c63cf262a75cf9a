#pragma once

#include <string>

#include "common/model/joint_index.h"
#include "common/model/stream_element.h"

namespace ZMedia {

// The keys of events that belong to no single stream.
class NotifyKeys {
public:
    // No stream at all: URL type 3, quality -1.
    static const JointIndex &global();
    // The player's own events: URL type 0, quality -1.
    static const JointIndex &player();
    // The cache-chain detectors: URL type 2, quality, id and index 0.
    static const JointIndex &detector();
    // All inputs of a model opened: URL type 3, quality 0.
    static const JointIndex &opened();
    // An input's events: the element's user type, URL type and quality.
    static JointIndex element(const StreamElement &element);
    // A quality switch's events: the stream it names.
    static JointIndex request(const std::string &user_type, URLType url_type, int quality);
};

}  // namespace ZMedia
