#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/notify/notify_type.h"

namespace ZMedia {

// One dispatcher call as plain values, for a platform side that handles
// every event the same way (queues it, records it, prints it): the
// operation's name, the code, the stream key or the user type, URL type and
// quality where the call has them, then the other values in argument order
// (a speed in thousandths), texts and payload bytes apart.
struct PlayerEvent {
    const char *operation = "";
    NotifyType code = static_cast<NotifyType>(0);
    std::string user_type;
    std::vector<int64_t> key;
    std::vector<int64_t> numbers;
    std::vector<std::string> texts;
    // A payload's bytes (screenshot, raw picture or sound data), copied.
    std::vector<uint8_t> bytes;
};

}  // namespace ZMedia
