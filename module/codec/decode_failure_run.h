#pragma once

namespace ZMedia {

// The failures of a codec since it last decoded something. One failure is
// dropped and decoding goes on; a codec that fails on every packet for a
// stretch of media, or for many packets in a row, cannot go on.
class DecodeFailureRun {
public:
    static constexpr int MAX_FAILURES = 100;
    static constexpr long MAX_MEDIA_MS = 2000;

    // Counts one failure at a packet position (-1: unknown); false once the
    // run is too long to go on.
    bool fail(long position_ms);
    // Something was decoded: the run is over.
    void succeed() { failures_ = 0; }
    int failures() const { return failures_; }

private:
    int failures_ = 0;
    long first_position_ = -1;
};

}  // namespace ZMedia
