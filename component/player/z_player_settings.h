#pragma once

#include <atomic>

#include "component/detector/buffering_setting.h"

namespace ZMedia {

// How the input of a play is opened.
struct InputStreamCompositeSetting {
    int packet_pool_size = 0;
    int open_attempts = 0;
};

// The player's settings. Commands and the platform's states write them on
// the command loop; the seek mode and start action are also read by seek()
// and resume_render() on the caller's thread.
struct ZPlayerSettings {
    // 1 holds the first frame (FIRST_FRAME_PAUSE), anything else plays at once.
    std::atomic<int> start_action{0};
    // 1 seeks accurately.
    std::atomic<int> seek_mode{0};
    InputStreamCompositeSetting input;
    int video_frame_cache = 0;
    int audio_frame_cache = 0;
    // 1 to 3 are used as the decode priority, anything else as 0.
    int decode_type = 0;
    int audio_transform_cache = 0;
    // The product detector's thresholds of the play.
    BufferingSetting buffering;
};

}  // namespace ZMedia
