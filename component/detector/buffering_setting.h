#pragma once

#include <cstdint>

namespace ZMedia {

// The buffering thresholds of one prepare, in queued elements (packets,
// decoded frames, pre-transformed audio blocks).
struct BufferingSetting {
    // Written by the prepares; the detector reads none of them.
    int64_t spare_video_low = 0;
    int64_t spare_audio_low = 0;
    int64_t spare_video_high = 1000;
    int64_t spare_audio_high = 1000;
    // At or below a low mark the caches count as low; a low period may end at the high marks.
    int64_t video_low = 0;
    int64_t audio_low = 0;
    int64_t video_high = 0;
    int64_t audio_high = 0;
    // Live only: above a catch-up total the player speeds up, below a normal
    // limit it returns to normal speed.
    int64_t live_video_catch_up = 0;
    int64_t live_audio_normal_a = 0;
    int64_t live_audio_catch_up = 0;
    int64_t live_audio_normal_b = 0;
};

// How the detector judges buffering; travels as the argument of 13000 and 13001.
enum BufferingCheckStrategy : int {
    VOD_SINGLE = 0,
    VOD_MULTIPLE = 1,
    LIVE = 2,
};

}  // namespace ZMedia
