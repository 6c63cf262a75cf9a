#pragma once

extern "C" {
#include <libavutil/rational.h>
}

#include "common/log/logable.h"
#include "common/model/joint_index.h"

namespace ZMedia {

// The key of one decoded stream, its time base and the decoder type its
// component reported (1 software, 30 hardware).
class DecoderComponentInfo : public JointIndex, public Logable {
public:
    explicit DecoderComponentInfo(BaseLog *log) : Logable(log) {}

    void reset(JointIndex *key, const AVRational &time_base, int decoder_type);
    const AVRational &get_time_base() const { return time_base_; }
    int decoder_type() const { return decoder_type_; }

private:
    AVRational time_base_{0, 1};
    int decoder_type_ = 0;
};

}  // namespace ZMedia
