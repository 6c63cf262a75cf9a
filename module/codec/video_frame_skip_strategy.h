#pragma once

#include <mutex>

#include "common/log/logable.h"
#include "module/codec/i_frame_skip_strategy.h"

namespace ZMedia {

// Three discard levels of a video codec, raised and lowered in steps of 8
// (AVDISCARD_DEFAULT 0, AVDISCARD_NONREF 8, ... AVDISCARD_ALL 48).
class VideoFrameSkipStrategy : public IFrameSkipStrategy, public Logable {
public:
    // 3: skip non-reference frames; 2: skip their IDCT and loop filter;
    // anything else: skip nothing.
    enum SkipLevel : int { SKIP_LEVEL_NONE = 0, SKIP_LEVEL_IDCT_AND_LOOP_FILTER = 2, SKIP_LEVEL_FRAME = 3 };

    VideoFrameSkipStrategy(BaseLog *log, SkipLevel level);

    void reset() override;
    void apply_quality(AVCodecContext *context) override;
    bool downgrade_quality() override;
    bool upgrade_quality() override;

private:
    enum LevelIndex { INDEX_IDCT = 0, INDEX_LOOP_FILTER = 1, INDEX_FRAME = 2 };

    std::mutex mutex_;
    int levels_[3] = {0, 0, 0};
};

}  // namespace ZMedia
