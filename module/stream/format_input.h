#pragma once

#include <atomic>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

namespace ZMedia {

class InputStreamOpenInterruptCallback;

// One format context with the record its interrupt callback reads; the two
// live and die together.
class FormatInput {
public:
    FormatInput(InputStreamOpenInterruptCallback *interrupt_callback, const std::atomic<bool> *stopped);
    ~FormatInput();

    FormatInput(const FormatInput &) = delete;
    FormatInput &operator=(const FormatInput &) = delete;

    // avformat_open_input with a copy of `options`, so every attempt passes the same ones.
    // A failed open leaves no context behind.
    int open(const std::string &url, const AVDictionary *options);
    // Probes the streams; negative on failure, AVERROR_EXIT when interrupted.
    int find_stream_info();
    // From now on only the stop flag interrupts the context.
    void release_interrupt_callback();
    // The open's own callback wants the open abandoned.
    bool interrupt_requested() const;

    AVFormatContext *get() const { return context_; }

private:
    struct InterruptRecord {
        std::atomic<InputStreamOpenInterruptCallback *> callback;
        const std::atomic<bool> *stopped;
    };
    static int on_interrupt(void *opaque);

    InterruptRecord record_;
    AVFormatContext *context_ = nullptr;
};

}  // namespace ZMedia
