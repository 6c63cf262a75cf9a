#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace ZMedia {

// How much of the decoding a component's codec may skip.
class IFrameSkipStrategy {
public:
    virtual ~IFrameSkipStrategy() = default;
    virtual void reset() = 0;
    // Sets the codec's discard levels; run before every packet is sent.
    virtual void apply_quality(AVCodecContext *context) = 0;
    virtual bool downgrade_quality() = 0;
    virtual bool upgrade_quality() = 0;
};

}  // namespace ZMedia
