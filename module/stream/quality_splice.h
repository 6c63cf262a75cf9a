#pragma once

extern "C" {
#include <libavutil/avutil.h>
}

#include "common/cache/wrapper_multi_queue.h"
#include "common/model/packet_wrapper.h"

namespace ZMedia {

// One stream of a seamless switch: what the new input pre-buffered for its
// stream index, and the live queue that carries on in its place.
struct QualitySplice {
    int stream_index = -1;
    AVMediaType media_type = AVMEDIA_TYPE_UNKNOWN;
    WrapperMultiQueue<PacketWrapper> *pending = nullptr;
    WrapperMultiQueue<PacketWrapper> *live = nullptr;
};

}  // namespace ZMedia
