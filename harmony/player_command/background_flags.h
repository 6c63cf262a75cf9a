#pragma once

#include <atomic>

namespace ZMedia {

// How a player follows the application into the background and back. Written
// by the JS thread, the two background commands and the state listener.
struct BackgroundFlags {
    // Playback continues in the background unless the application turns it off.
    std::atomic<bool> background_play_enable{true};
    std::atomic<bool> in_background{false};
    // The PAUSED_RENDER in force is the background's.
    std::atomic<bool> paused_by_background{false};
    // A background pause was posted and has not been resolved yet.
    std::atomic<bool> background_pause_pending{false};
};

}  // namespace ZMedia
