#include "module/codec/decode_failure_run.h"

#include <cstdlib>

namespace ZMedia {

bool DecodeFailureRun::fail(long position_ms) {
    if (failures_++ == 0 || first_position_ == -1)
        first_position_ = position_ms;
    if (failures_ >= MAX_FAILURES)
        return false;
    // Either way across a timestamp jump, the media covered is what counts.
    return first_position_ == -1 || position_ms == -1 || std::labs(position_ms - first_position_) < MAX_MEDIA_MS;
}

}  // namespace ZMedia
