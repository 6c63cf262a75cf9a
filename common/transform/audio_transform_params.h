#pragma once

#include <atomic>

extern "C" {
#include <libavutil/samplefmt.h>
}

#include "common/log/logable.h"

namespace ZMedia {

// Output sample format and playback speed of the audio pre-transform.
class AudioTransformParams : public Logable {
public:
    AudioTransformParams(BaseLog *log, AVSampleFormat sample_format, float speed);
    AudioTransformParams(const AudioTransformParams &other);
    AudioTransformParams(AudioTransformParams &&other) noexcept;
    // Assignments copy the values and keep this record's logger.
    AudioTransformParams &operator=(const AudioTransformParams &other);
    AudioTransformParams &operator=(AudioTransformParams &&other) noexcept;

    AVSampleFormat sample_format() const { return sample_format_; }
    float speed() const { return speed_; }
    void set_speed(float speed) { speed_ = speed; }

private:
    std::atomic<AVSampleFormat> sample_format_;
    std::atomic<float> speed_;
};

}  // namespace ZMedia
