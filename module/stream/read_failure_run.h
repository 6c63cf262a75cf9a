#pragma once

#include <cstdint>

namespace ZMedia {

// The reads of an on-demand input that failed since its last packet. A read
// error is retried, but the same error on every read for a while, or on
// many reads in a row, means the input cannot go on.
class ReadFailureRun {
public:
    static constexpr int MAX_SAME_ERRORS = 50;
    static constexpr int64_t MAX_WITHOUT_PACKET_US = 5000000;

    // A read gave a packet at `now_us` (a monotonic time).
    void succeed(int64_t now_us) {
        last_packet_us_ = now_us;
        same_errors_ = 0;
    }
    // A read failed with `error`; false once the input has failed for good.
    // A protocol that retries inside one read makes few reads: time counts too.
    bool fail(int error, int64_t now_us) {
        if (same_errors_ == 0 || error != error_) {
            error_ = error;
            same_errors_ = 0;
        }
        ++same_errors_;
        return same_errors_ < MAX_SAME_ERRORS && now_us - last_packet_us_ < MAX_WITHOUT_PACKET_US;
    }
    int same_errors() const { return same_errors_; }

private:
    int64_t last_packet_us_ = 0;
    int error_ = 0;
    int same_errors_ = 0;
};

}  // namespace ZMedia
