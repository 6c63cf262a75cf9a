#pragma once

extern "C" {
#include <libavutil/samplefmt.h>
}

namespace ZMedia {

// The platform's audio output: it pulls blocks through an IAudioFillBufferListener.
class IAudioRenderDevice {
public:
    virtual ~IAudioRenderDevice() = default;
    virtual bool stop() = 0;
    // True when the device runs.
    virtual bool start(bool arg) = 0;
    virtual bool pause() = 0;
    virtual bool resume() = 0;
    virtual bool flush() = 0;
    // The format the next start opens the output with.
    virtual void reset_format(int sample_rate, AVSampleFormat format, int channels,
                              unsigned long channel_layout) = 0;
    // Audio handed to the OS but not heard yet; never negative.
    virtual long get_latency_millisecond() = 0;
    // 0 to 100.
    virtual bool set_volume(int volume) = 0;
    virtual int get_volume() = 0;
    virtual bool set_mute(bool mute) = 0;
    virtual bool get_mute() = 0;
};

}  // namespace ZMedia
