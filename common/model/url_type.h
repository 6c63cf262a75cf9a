#pragma once

namespace ZMedia {

// What a URL carries.
enum URLType {
    ZAUDIO_AND_VIDEO = 0,
    ZAUDIO = 1,
    ZVIDEO = 2,
    ZURLTYPE_INVALID = 3,
};

}  // namespace ZMedia
