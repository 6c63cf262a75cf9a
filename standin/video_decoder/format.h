// Media formats of the stand-in: integer values by key.
#pragma once

#include <map>
#include <string>

#include "video_decoder/native_avcodec_videodecoder.h"

struct OH_AVFormat {
    std::map<std::string, int32_t> values;
};
