#pragma once

namespace ZMedia {

// Hears both render positions whenever one of them moved.
class ICacheChainConsumeListener {
public:
    virtual ~ICacheChainConsumeListener() = default;
    virtual void on_consume_progress_changed(long video_position, long audio_position) = 0;
};

}  // namespace ZMedia
