/*
 * Copies the atomic settings by loading each value from the source and storing it, because
 * std::atomic cannot be copied itself. The values are read one after another, so a copy made
 * during a change may pair an old one with a new one.
 */
#include "common/transform/audio_transform_params.h"

namespace ZMedia {

AudioTransformParams::AudioTransformParams(BaseLog *log, AVSampleFormat sample_format, float speed)
    : Logable(log), sample_format_(sample_format), speed_(speed) {}

AudioTransformParams::AudioTransformParams(const AudioTransformParams &other)
    : Logable(other), sample_format_(other.sample_format_.load()), speed_(other.speed_.load()) {}

// A move is a copy here: the source keeps its values.
AudioTransformParams::AudioTransformParams(AudioTransformParams &&other) noexcept
    : AudioTransformParams(static_cast<const AudioTransformParams &>(other)) {}

AudioTransformParams &AudioTransformParams::operator=(const AudioTransformParams &other) {
    sample_format_ = other.sample_format_.load();
    speed_ = other.speed_.load();
    return *this;
}

AudioTransformParams &AudioTransformParams::operator=(AudioTransformParams &&other) noexcept {
    return *this = static_cast<const AudioTransformParams &>(other);
}

}  // namespace ZMedia
