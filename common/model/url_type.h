#pragma once

namespace ZMedia {

// What a URL carries.
enum URLType {
    ZAUDIO_AND_VIDEO = 0,
    ZAUDIO = 1,
    ZVIDEO = 2,
    ZURLTYPE_INVALID = 3,
};

// "ZAUDIO_AND_VIDEO", "ZAUDIO", "ZVIDEO", "ZURLTYPE_INVALID"; "" for any other value.
const char *get_url_type_name(URLType type);

}  // namespace ZMedia
