#pragma once

#include <cstdint>

namespace ZMedia {

// Lets a report through at most once per interval and counts the ones held
// back in between, so a stream of errors costs one line a second.
class ReportThrottle {
public:
    explicit ReportThrottle(int64_t interval_us) : interval_us_(interval_us) {}

    // True when a report is due at `now_us` (a monotonic time); false counts one held back.
    bool due(int64_t now_us) {
        if (reported_ && now_us - last_us_ <= interval_us_) {
            ++held_back_;
            return false;
        }
        reported_ = true;
        last_us_ = now_us;
        return true;
    }
    // The reports held back since the last one let through; starts the count again.
    int take_held_back() {
        int count = held_back_;
        held_back_ = 0;
        return count;
    }

private:
    const int64_t interval_us_;
    bool reported_ = false;
    int64_t last_us_ = 0;
    int held_back_ = 0;
};

}  // namespace ZMedia
