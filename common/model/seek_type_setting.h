#pragma once

namespace ZMedia {

// How a seek lands: on the key frame before the target, or on the target itself.
enum SeekTypeSetting : int {
    SEEK_TYPE_NORMAL = 0,
    SEEK_TYPE_ACCURATE = 1,
};

// "NORMAL", "ACCURATE"; "" for any other value.
const char *get_seek_mode_name(SeekTypeSetting mode);

}  // namespace ZMedia
