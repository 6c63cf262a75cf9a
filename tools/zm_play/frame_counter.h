#pragma once

#include <atomic>
#include <future>

#include "module/codec/decoder.h"

namespace ZMedia {

// Drains one decoded stream on a thread of its own until its end marker,
// counting frames and following their positions.
class FrameCounter {
public:
    FrameCounter(Decoder &decoder, DecoderComponentInfo *info);
    ~FrameCounter();
    FrameCounter(const FrameCounter &) = delete;
    FrameCounter &operator=(const FrameCounter &) = delete;

    bool wait_end(int timeout_ms);
    void stop();

    // Kept from the stream's info, which the decoder deletes at stop.
    int stream_index() const { return stream_index_; }
    int media_type() const { return media_type_; }
    long frames() const { return frames_; }
    long first_position() const { return first_position_; }
    long last_position() const { return last_position_; }

private:
    void run();

    Decoder &decoder_;
    DecoderComponentInfo *info_;
    const int stream_index_;
    const int media_type_;
    WrapperReader<Decoder::FrameWrapper> *reader_;
    std::atomic<bool> stopped_{false};
    std::atomic<long> frames_{0};
    std::atomic<long> first_position_{-1};
    std::atomic<long> last_position_{-1};
    std::future<void> task_;
};

}  // namespace ZMedia
