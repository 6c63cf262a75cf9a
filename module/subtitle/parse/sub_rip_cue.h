#pragma once

#include <cstdint>
#include <string>

// One cue of a SubRip file as read: times in milliseconds and the text lines
// joined with one space, markup left in place.
struct SubRipCue {
    int64_t start = 0;
    int64_t end = 0;
    std::string text;
};
