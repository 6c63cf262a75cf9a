#pragma once

#include <memory>

namespace ZMedia {

class SubtitleFrameWrapperPool;

// Takes the cues of each newly parsed subtitle.
class ISubtitleDecoderListener {
public:
    virtual ~ISubtitleDecoderListener() = default;
    virtual void on_subtitle_decode_complete(std::unique_ptr<SubtitleFrameWrapperPool> pool) = 0;
};

}  // namespace ZMedia
