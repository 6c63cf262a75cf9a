/*
 * Overwrites a cue in place; the pool passes a cue's own text back when it renumbers it.
 */
#include "module/subtitle/decode/subtitle_frame_wrapper.h"

namespace ZMedia {

void SubtitleFrameWrapper::update(unsigned long start_ms, unsigned long end_ms, int number,
                                  const std::string &text) {
    start_position_ = start_ms;
    end_position_ = end_ms;
    number_ = number;
    text_ = text;
}

}  // namespace ZMedia
