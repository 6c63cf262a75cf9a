#pragma once

#include <cstdint>
#include <map>

extern "C" {
#include <libavcodec/packet.h>
#include <libavutil/rational.h>
}

namespace ZMedia {

// Keeps the timestamps of one input continuous across the discontinuities
// of a format that declares them (MPEG-TS, FLV, HLS): a packet that jumps
// back, or forward by more than 10 s past where its stream was heading,
// moves every stream of the input by one offset, so the streams stay in
// step with each other across the join.
class TimestampContinuity {
public:
    static constexpr int64_t MAX_FORWARD_GAP_US = 10000000;
    // Backward steps up to this are left alone, except for the first packet
    // of each other stream after a jump: the streams of the part after the
    // join do not start exactly together, and that packet may land up to a
    // frame behind where its stream was; the offset then grows by as much,
    // so no stream goes back.
    static constexpr int64_t BACKWARD_SLACK_US = 500000;

    // Forgets the streams and the offset: after a seek or a reopen the
    // input's own timeline holds again.
    void reset();
    // Moves the packet's timestamps (in `time_base`) by the input's offset,
    // first changing the offset when the packet jumps.
    void apply(int stream_index, AVPacket *packet, AVRational time_base);
    int64_t offset_us() const { return offset_us_; }

private:
    struct Heading {
        int64_t last_us;
        int64_t next_us;
        // A jump came on another stream since this one's last packet.
        bool after_jump;
    };
    std::map<int, Heading> streams_;
    int64_t offset_us_ = 0;
};

}  // namespace ZMedia
