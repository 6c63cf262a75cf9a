#pragma once

#include <cstdint>
#include <string>

namespace ZMedia {

// A pending seamless switch as the old input sees it: once it passes the
// switch position it asks its switch listener to take over.
struct SwitchQualityParams {
    std::string user_type;
    int quality = 0;
    int open_attempts = 1;
    // The switch id, also carried by the new input's packets.
    int quality_serial = 0;
    bool gop_aligning = false;
    int64_t switch_position = 0;
};

}  // namespace ZMedia
