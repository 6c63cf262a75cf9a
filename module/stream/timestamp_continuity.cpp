/*
 * Shifts packets onto one continuous timeline. apply() compares a packet's shifted time with its
 * stream's heading, corrects the offset shared by all streams if needed, and stores the new
 * heading. Until a first correction packets pass unchanged.
 */
#include "module/stream/timestamp_continuity.h"

extern "C" {
#include <libavutil/avutil.h>
#include <libavutil/mathematics.h>
}

namespace ZMedia {

void TimestampContinuity::reset() {
    streams_.clear();
    offset_us_ = 0;
}

void TimestampContinuity::apply(int stream_index, AVPacket *packet, AVRational time_base) {
    // The decode order is monotonic; the presentation order of B-frames is not.
    int64_t stamp = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
    if (stamp == AV_NOPTS_VALUE || time_base.num <= 0 || time_base.den <= 0)
        return;
    int64_t at_us = av_rescale_q(stamp, time_base, AV_TIME_BASE_Q) + offset_us_;
    auto found = streams_.find(stream_index);
    if (found != streams_.end()) {
        const Heading &heading = found->second;
        bool jump = at_us < heading.last_us - BACKWARD_SLACK_US || at_us > heading.next_us + MAX_FORWARD_GAP_US;
        if (jump || (heading.after_jump && at_us < heading.next_us)) {
            // A stream heading for 20000000 us that gets a packet at 0 raises the offset by
            // 20000000, so the packet lands on the heading; in a 1/90000 time base its stamps grow
            // by 1800000.
            offset_us_ += heading.next_us - at_us;
            at_us = heading.next_us;
        }
        if (jump) {
            for (auto &other : streams_)
                other.second.after_jump = other.first != stream_index;
        }
    }
    int64_t duration_us = packet->duration > 0 ? av_rescale_q(packet->duration, time_base, AV_TIME_BASE_Q) : 0;
    streams_[stream_index] = Heading{at_us, at_us + duration_us, false};
    if (offset_us_ == 0)
        return;
    int64_t shift = av_rescale_q(offset_us_, AV_TIME_BASE_Q, time_base);
    if (packet->pts != AV_NOPTS_VALUE)
        packet->pts += shift;
    if (packet->dts != AV_NOPTS_VALUE)
        packet->dts += shift;
}

}  // namespace ZMedia
