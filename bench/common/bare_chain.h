// The baselines' audio chain: swr_convert to 16 bits at the input's rate and
// layout, then (off speed 1.0) the bare tempo change.
#pragma once

#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswresample/swresample.h>
}

#include "bench/common/bare_tempo.h"

namespace ZMedia::bench {

class BareChain {
public:
    BareChain(const AVCodecContext *codec, float speed)
        : speed_(speed), channels_(codec->ch_layout.nb_channels),
          tempo_(std::make_unique<BareTempo>(codec->sample_rate, channels_, speed)) {
        swr_alloc_set_opts2(&swr_, &codec->ch_layout, AV_SAMPLE_FMT_S16, codec->sample_rate, &codec->ch_layout,
                            codec->sample_fmt, codec->sample_rate, 0, nullptr);
        swr_init(swr_);
    }
    ~BareChain() { swr_free(&swr_); }
    BareChain(const BareChain &) = delete;
    BareChain &operator=(const BareChain &) = delete;

    // One decoded frame (null: the end); the samples per channel that came out.
    long put(const AVFrame *frame) {
        if (!frame) {
            return speed_ == 1.0f ? 0 : tempo_->put(nullptr, 0, true);
        }
        const int room = frame->nb_samples + 64;
        converted_.resize(static_cast<size_t>(room) * channels_);
        uint8_t *dst = reinterpret_cast<uint8_t *>(converted_.data());
        int got = swr_convert(swr_, &dst, room, const_cast<const uint8_t **>(frame->extended_data), frame->nb_samples);
        if (got <= 0) {
            return 0;
        }
        return speed_ == 1.0f ? got : tempo_->put(converted_.data(), got, false);
    }

private:
    float speed_;
    int channels_;
    SwrContext *swr_ = nullptr;
    std::unique_ptr<BareTempo> tempo_;
    std::vector<int16_t> converted_;
};

}  // namespace ZMedia::bench
