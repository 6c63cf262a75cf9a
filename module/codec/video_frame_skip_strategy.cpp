#include "module/codec/video_frame_skip_strategy.h"

#include <algorithm>

#include "common/log/base_log.h"

namespace ZMedia {

namespace {

constexpr int kStep = 8;
constexpr int kHighest = 48;

}  // namespace

VideoFrameSkipStrategy::VideoFrameSkipStrategy(BaseLog *log, SkipLevel level) : Logable(log) {
    if (level == SKIP_LEVEL_FRAME)
        levels_[INDEX_FRAME] = kStep;
    else if (level == SKIP_LEVEL_IDCT_AND_LOOP_FILTER)
        levels_[INDEX_IDCT] = levels_[INDEX_LOOP_FILTER] = kStep;
}

void VideoFrameSkipStrategy::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    levels_[INDEX_IDCT] = levels_[INDEX_LOOP_FILTER] = levels_[INDEX_FRAME] = 0;
}

void VideoFrameSkipStrategy::apply_quality(AVCodecContext *context) {
    std::lock_guard<std::mutex> lock(mutex_);
    context->skip_frame = static_cast<AVDiscard>(levels_[INDEX_FRAME]);
    context->skip_loop_filter = static_cast<AVDiscard>(levels_[INDEX_LOOP_FILTER]);
    context->skip_idct = static_cast<AVDiscard>(levels_[INDEX_IDCT]);
}

bool VideoFrameSkipStrategy::downgrade_quality() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The lowest level moves first, the IDCT's before the others on a tie.
    int chosen = INDEX_IDCT;
    int lowest = std::min(levels_[INDEX_IDCT], kHighest);
    if (levels_[INDEX_LOOP_FILTER] < lowest) {
        chosen = INDEX_LOOP_FILTER;
        lowest = levels_[INDEX_LOOP_FILTER];
    }
    if (levels_[INDEX_FRAME] < lowest)
        chosen = INDEX_FRAME;
    // Skipping whole frames goes no further than the non-reference ones.
    if (chosen == INDEX_FRAME && levels_[INDEX_FRAME] == kStep)
        return false;
    levels_[chosen] += kStep;
    ZLOG(log_, LOG_LEVEL_DEBUG, "downgrading index=%d type=%d", chosen, levels_[chosen]);
    return true;
}

bool VideoFrameSkipStrategy::upgrade_quality() {
    std::lock_guard<std::mutex> lock(mutex_);
    int chosen = INDEX_IDCT;
    int highest = std::max(levels_[INDEX_IDCT], 0);
    if (levels_[INDEX_LOOP_FILTER] > highest) {
        chosen = INDEX_LOOP_FILTER;
        highest = levels_[INDEX_LOOP_FILTER];
    }
    if (levels_[INDEX_FRAME] > highest)
        chosen = INDEX_FRAME;
    if (chosen == INDEX_IDCT && levels_[INDEX_IDCT] == 0)
        return false;
    levels_[chosen] -= kStep;
    return true;
}

}  // namespace ZMedia
