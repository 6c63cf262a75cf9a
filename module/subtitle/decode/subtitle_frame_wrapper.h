#pragma once

#include <cstdint>
#include <string>

#include "common/log/logable.h"

namespace ZMedia {

// One timed cue of a loaded subtitle; number is its index in its pool.
class SubtitleFrameWrapper : public Logable {
public:
    explicit SubtitleFrameWrapper(BaseLog *log) : Logable(log) {}

    void update(unsigned long start_ms, unsigned long end_ms, int number, const std::string &text);

    uint64_t start_position() const { return start_position_; }
    uint64_t end_position() const { return end_position_; }
    const std::string &text() const { return text_; }
    int number() const { return number_; }

    bool covers(unsigned long position_ms) const {
        return start_position_ <= position_ms && position_ms <= end_position_;
    }

private:
    uint64_t start_position_ = 0;
    uint64_t end_position_ = 0;
    std::string text_;
    int number_ = 0;
};

}  // namespace ZMedia
