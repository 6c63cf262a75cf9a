#include "module/pretransformer/sound_touch_audio_pre_transform_processor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "common/log/base_log.h"

// Compiled against the library's own sample type: a mismatch here would be a
// silent ABI break, so it must stay float.
static_assert(std::is_same<soundtouch::SAMPLETYPE, float>::value, "SoundTouch must be its floating-point build");

namespace ZMedia {

namespace {

constexpr int BYTES_PER_SAMPLE = 2;
// What the library accepts without throwing.
constexpr int MAX_RATE = 192000;

}  // namespace

SoundTouchAudioPreTransformProcessor::SoundTouchAudioPreTransformProcessor(BaseLog *log)
    : Logable(log), sound_touch_(std::make_unique<soundtouch::SoundTouch>()), out_scratch_(SCRATCH_SAMPLES) {}

IPreTransformProcessor<AudioPreTransformFrameWrapper, AudioTransformParams> *
SoundTouchAudioPreTransformProcessor::clone() {
    auto *copy = new SoundTouchAudioPreTransformProcessor(log_);
    copy->set_enable(enabled_);
    return copy;
}

bool SoundTouchAudioPreTransformProcessor::is_need_process(CodecFrameWrapper<GL2DTexture> *,
                                                           AudioPreTransformFrameWrapper *, AudioTransformParams *) {
    return enabled_ || !pending_.empty();
}

bool SoundTouchAudioPreTransformProcessor::can_stretch(const AudioPreTransformFrameWrapper *block) {
    return block->sample_format() == AV_SAMPLE_FMT_S16 && block->sample_rate() > 0 &&
           block->sample_rate() <= MAX_RATE && block->channel_count() >= 1 &&
           block->channel_count() <= SOUNDTOUCH_MAX_CHANNELS;
}

bool SoundTouchAudioPreTransformProcessor::process(std::queue<AudioPreTransformFrameWrapper *> *blocks,
                                                   CodecFrameWrapper<GL2DTexture> *, AudioTransformParams *params,
                                                   unsigned int) {
    if (!blocks || blocks->empty()) {
        return true;
    }
    AudioPreTransformFrameWrapper *block = blocks->front();
    blocks->pop();
    if (block->wrapper_flag() != WRAPPER_FLAG_DATA || !enabled_ || !can_stretch(block)) {
        // The end, a disabled step or a format the library refuses: what it
        // holds goes first, then the block as it is.
        drain(blocks, true);
        blocks->push(block);
        return true;
    }
    if (channels_ != 0 && (block->sample_rate() != rate_ || block->channel_count() != channels_)) {
        drain(blocks, true);
    } else if (channels_ != 0 && block->serial() != serial_) {
        // Audio of an older serial must not bleed into the new one.
        drain(blocks, false);
    }
    float speed = params ? params->speed() : 1.0f;
    if (!(speed > 0.0f) || !std::isfinite(speed)) {
        speed = 1.0f;
    }
    put(block, speed);
    fill(blocks);
    return true;
}

void SoundTouchAudioPreTransformProcessor::put(AudioPreTransformFrameWrapper *block, float speed) {
    if (channels_ == 0) {
        sound_touch_->setSampleRate(static_cast<uint>(block->sample_rate()));
        sound_touch_->setChannels(static_cast<uint>(block->channel_count()));
        rate_ = block->sample_rate();
        channels_ = block->channel_count();
    }
    serial_ = block->serial();
    const int samples = block->sample_count();
    const size_t values = static_cast<size_t>(samples) * channels_;
    if (in_scratch_.size() < values) {
        in_scratch_.resize(values);
    }
    const uint8_t *src = block->data();
    for (size_t i = 0; i < values; i++) {
        int16_t s;
        std::memcpy(&s, src + i * BYTES_PER_SAMPLE, BYTES_PER_SAMPLE);
        in_scratch_[i] = static_cast<float>(s) / 32768.0f;
    }
    sound_touch_->setTempo(speed);
    sound_touch_->putSamples(in_scratch_.data(), static_cast<uint>(samples));
    double exact = sound_touch_->getInputOutputSampleRatio() * samples + carry_;
    int target = static_cast<int>(std::floor(exact));
    carry_ = exact - target;
    pending_.push_back({block, target, 0});
}

void SoundTouchAudioPreTransformProcessor::finish_front(std::queue<AudioPreTransformFrameWrapper *> *blocks) {
    Pending p = pending_.front();
    pending_.pop_front();
    if (p.filled_samples != p.block->sample_count()) {
        p.block->resampling(p.filled_samples);
    }
    blocks->push(p.block);
}

void SoundTouchAudioPreTransformProcessor::fill(std::queue<AudioPreTransformFrameWrapper *> *blocks) {
    while (!pending_.empty()) {
        Pending &p = pending_.front();
        if (p.filled_samples >= p.target_samples) {
            finish_front(blocks);
            continue;
        }
        const int channels = channels_;
        int want = std::min(p.target_samples - p.filled_samples, SCRATCH_SAMPLES / channels);
        uint got = sound_touch_->receiveSamples(out_scratch_.data(), static_cast<uint>(want));
        if (got == 0) {
            return;
        }
        int offset = p.filled_samples * channels * BYTES_PER_SAMPLE;
        int needed = offset + static_cast<int>(got) * channels * BYTES_PER_SAMPLE;
        int capacity = p.block->capacity_size();
        if (needed > capacity) {
            // Grow by whole multiples of what the block had, so that growth stays rare.
            int grown = capacity > 0 ? (needed + capacity - 1) / capacity * capacity : needed;
            p.block->extend_data_capacity(grown);
        }
        uint8_t *dst = p.block->data() + offset;
        for (size_t i = 0; i < static_cast<size_t>(got) * channels; i++) {
            long v = std::lrint(out_scratch_[i] * 32768.0f);
            int16_t s = static_cast<int16_t>(std::clamp(v, -32768L, 32767L));
            std::memcpy(dst + i * BYTES_PER_SAMPLE, &s, BYTES_PER_SAMPLE);
        }
        p.filled_samples += static_cast<int>(got);
    }
}

void SoundTouchAudioPreTransformProcessor::drain(std::queue<AudioPreTransformFrameWrapper *> *blocks, bool flush) {
    if (pending_.empty() && channels_ == 0) {
        return;
    }
    if (flush && !pending_.empty()) {
        sound_touch_->flush();
        fill(blocks);
    }
    while (!pending_.empty()) {
        finish_front(blocks);
    }
    sound_touch_->clear();
    carry_ = 0;
    channels_ = 0;
    rate_ = 0;
}

void SoundTouchAudioPreTransformProcessor::reset(IWrapperMultiQueueSendable<AudioPreTransformFrameWrapper> *output) {
    sound_touch_->clear();
    for (Pending &p : pending_) {
        if (output) {
            output->recycle(p.block);
        }
    }
    pending_.clear();
    carry_ = 0;
    channels_ = 0;
    rate_ = 0;
}

}  // namespace ZMedia
