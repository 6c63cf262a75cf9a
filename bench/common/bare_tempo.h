// The baselines' tempo change: SoundTouch used bare, 16-bit in and out
// through the library's float samples, as the engine's tempo step does.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <soundtouch/SoundTouch.h>

namespace ZMedia::bench {

class BareTempo {
public:
    BareTempo(int rate, int channels, float speed) : channels_(channels) {
        sound_touch_.setSampleRate(static_cast<uint>(rate));
        sound_touch_.setChannels(static_cast<uint>(channels));
        sound_touch_.setTempo(speed);
    }
    // Puts `count` samples per channel in and takes out what is ready (all
    // that is left when flushing); the samples per channel that came out.
    long put(const int16_t *samples, int count, bool flush) {
        in_.resize(static_cast<size_t>(count) * channels_);
        for (size_t i = 0; i < in_.size(); i++) {
            in_[i] = samples[i] / 32768.0f;
        }
        sound_touch_.putSamples(in_.data(), static_cast<uint>(count));
        if (flush) {
            sound_touch_.flush();
        }
        long out = 0;
        const uint room = 4096;
        out_.resize(static_cast<size_t>(room) * channels_);
        pcm_.resize(out_.size());
        while (uint got = sound_touch_.receiveSamples(out_.data(), room)) {
            for (size_t i = 0; i < got * static_cast<size_t>(channels_); i++) {
                pcm_[i] = static_cast<int16_t>(std::clamp(std::lrint(out_[i] * 32768.0f), -32768L, 32767L));
            }
            out += got;
        }
        return out;
    }

private:
    soundtouch::SoundTouch sound_touch_;
    int channels_;
    std::vector<float> in_, out_;
    std::vector<int16_t> pcm_;
};

}  // namespace ZMedia::bench
