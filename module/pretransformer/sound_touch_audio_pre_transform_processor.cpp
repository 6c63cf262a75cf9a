/*
 * Runs 16-bit blocks through SoundTouch and stamps what comes out with media positions computed
 * from the output sample count. A block that needs no stretching, or cannot be stretched, goes on
 * with the held samples in front of it; an end marker or a format change sends them ahead in a
 * pool block of their own. A nonzero channels_ marks that the library is set up and may hold
 * samples, and forget() ends that state. The position guard outlives forget() and is cleared by
 * reset().
 */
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
// How long the end of a stream waits for a pool block to play the held samples in.
constexpr int DRAIN_WAITS = 25;
// Together with DRAIN_WAITS this bounds the wait at 25 * 20 = 500 ms.
constexpr unsigned DRAIN_WAIT_MS = 20;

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
    return enabled_ || holding();
}

bool SoundTouchAudioPreTransformProcessor::can_stretch(const AudioPreTransformFrameWrapper *block) {
    return block->sample_format() == AV_SAMPLE_FMT_S16 && block->sample_rate() > 0 &&
           block->sample_rate() <= MAX_RATE && block->channel_count() >= 1 &&
           block->channel_count() <= SOUNDTOUCH_MAX_CHANNELS;
}

float SoundTouchAudioPreTransformProcessor::take_speed(const AudioTransformParams *params) {
    float speed = params ? params->speed() : speed_;
    // NaN compares unequal to everything, so it enters this branch and is refused by the test
    // inside.
    if (speed != speed_) {
        if (speed > 0.0f && std::isfinite(speed)) {
            speed_ = speed;
        } else {
            ZLOG(log_, LOG_LEVEL_WARNING, "refused speed=%f, keeping %f", speed, speed_);
        }
    }
    return speed_;
}

bool SoundTouchAudioPreTransformProcessor::process(std::queue<AudioPreTransformFrameWrapper *> *blocks,
                                                   CodecFrameWrapper<GL2DTexture> *, AudioTransformParams *params,
                                                   unsigned int) {
    if (!blocks || blocks->empty()) {
        return true;
    }
    AudioPreTransformFrameWrapper *block = blocks->front();
    // Taken off the queue first, because a drain may have to push a block of older samples ahead
    // of this one.
    blocks->pop();
    const float speed = take_speed(params);
    if (block->wrapper_flag() != WRAPPER_FLAG_DATA) {
        drain_alone(blocks);
        blocks->push(block);
        return true;
    }
    if (holding() && block->serial() != stamp_.serial) {
        // Audio of an older serial must not bleed into the new one.
        forget();
    } else if (holding() && (block->sample_rate() != rate_ || block->channel_count() != channels_ ||
                             block->sample_format() != AV_SAMPLE_FMT_S16)) {
        // A block carries a single format, so samples of the old one cannot share this block.
        drain_alone(blocks);
    }
    // Whatever is still held at this point has the block's serial, rate, channel count and S16
    // format, which drain_before() relies on to join the two.
    if (!enabled_ || speed == 1.0f || !can_stretch(block)) {
        drain_before(block);
        blocks->push(block);
        return true;
    }
    put(block, speed);
    if (take_output(block, 0) > 0) {
        blocks->push(block);
    } else {
        give_back(block);
    }
    return true;
}

// Sets the library up for a new run of samples starting at this block. The tempo of 0 equals no
// accepted speed, so put() is sure to set the tempo and the lead afterwards, and the first lead
// moves up from 0.
void SoundTouchAudioPreTransformProcessor::begin(const AudioPreTransformFrameWrapper *block) {
    sound_touch_->setSampleRate(static_cast<uint>(block->sample_rate()));
    sound_touch_->setChannels(static_cast<uint>(block->channel_count()));
    rate_ = block->sample_rate();
    channels_ = block->channel_count();
    tempo_ = 0;
    next_position_ms_ = static_cast<double>(block->position());
    lead_from_ms_ = 0;
    lead_to_ms_ = 0;
}

void SoundTouchAudioPreTransformProcessor::put(AudioPreTransformFrameWrapper *block, float speed) {
    if (!holding()) {
        begin(block);
    }
    // Refreshed by every block put in, so output carries the stamp of the newest input even when
    // its samples came in earlier.
    stamp_ = {block->channel_layout(), block->start_time(), block->serial(), block->fps(), block->quality_serial(),
              block->quality()};
    if (speed != tempo_) {
        sound_touch_->setTempo(speed);
        tempo_ = speed;
        // Each output sequence copies a whole stretch of input while the
        // input moves on by `speed` times its length: on average its content
        // runs (1 - speed) half sequences ahead of the sample count (behind
        // above speed 1). A beep at 0.5 would be heard ~40 ms early.
        lead_from_ms_ = content_lead_ms();
        // The lead just saved was computed from the old sequence, target and output count, so
        // those are replaced only after it. The setting counts samples: 7680 at 48000 Hz are 160
        // ms, and speed 0.5 then leads by 0.5 * 160 / 2 = 40 ms.
        sequence_ms_ = sound_touch_->getSetting(SETTING_NOMINAL_OUTPUT_SEQUENCE) * 1000.0 / rate_;
        lead_to_ms_ = (1.0 - speed) * sequence_ms_ / 2;
        output_since_change_ms_ = 0;
    }
    const size_t values = static_cast<size_t>(block->sample_count()) * channels_;
    // The scratch grows to the largest block seen and does not shrink.
    if (in_scratch_.size() < values) {
        in_scratch_.resize(values);
    }
    const uint8_t *src = block->data();
    for (size_t i = 0; i < values; i++) {
        int16_t s;
        std::memcpy(&s, src + i * BYTES_PER_SAMPLE, BYTES_PER_SAMPLE);
        in_scratch_[i] = static_cast<float>(s) / 32768.0f;
    }
    sound_touch_->putSamples(in_scratch_.data(), static_cast<uint>(block->sample_count()));
}

int SoundTouchAudioPreTransformProcessor::take_output(AudioPreTransformFrameWrapper *block, int offset) {
    const int frame_bytes = channels_ * BYTES_PER_SAMPLE;
    // The library counts samples per channel, so stereo takes 10240 / 2 = 5120 at a time.
    const uint room = static_cast<uint>(SCRATCH_SAMPLES / channels_);
    int total = 0;
    while (uint got = sound_touch_->receiveSamples(out_scratch_.data(), room)) {
        const int needed = (offset + total + static_cast<int>(got)) * frame_bytes;
        const int capacity = block->capacity_size();
        // With a capacity of 4096 and 9000 bytes needed, (9000 + 4095) / 4096 = 3, so the block
        // grows to 12288.
        if (needed > capacity) {
            // Grow by whole multiples of what the block had, so that growth stays rare.
            block->extend_data_capacity(capacity > 0 ? (needed + capacity - 1) / capacity * capacity : needed);
        }
        // Read after the growth, so that nothing depends on the buffer staying where it was.
        uint8_t *dst = block->data() + (offset + total) * frame_bytes;
        for (size_t i = 0; i < static_cast<size_t>(got) * channels_; i++) {
            long v = std::lrint(out_scratch_[i] * 32768.0f);
            // A sample of 1.0 scales to 32768, one above the 16-bit range, and the clamp keeps it
            // from wrapping to a negative value.
            int16_t s = static_cast<int16_t>(std::clamp(v, -32768L, 32767L));
            std::memcpy(dst + i * BYTES_PER_SAMPLE, &s, BYTES_PER_SAMPLE);
        }
        total += static_cast<int>(got);
    }
    if (total == 0) {
        return 0;
    }
    // The render drops a block whose position does not advance in its serial.
    if (stamp_.serial != last_serial_) {
        last_serial_ = stamp_.serial;
        last_position_ = -1;
    }
    // The position belongs to the first sample taken here, so it is computed before the counters
    // advance. If the last block was stamped 1040 and this one also rounds to 1040, it gets 1041.
    long position = std::max(std::lround(next_position_ms_ + content_lead_ms()), last_position_ + 1);
    last_position_ = position;
    // 960 samples at 48000 Hz are 20 ms of output; at speed 1.5 the stream position moves on by 30
    // ms, while the output count below grows by 20.
    next_position_ms_ += total * static_cast<double>(tempo_) * 1000.0 / rate_;
    output_since_change_ms_ += total * 1000.0 / rate_;
    block->set_time(block->pts(), position, stamp_.start_time, stamp_.serial, stamp_.fps, WRAPPER_FLAG_DATA,
                    stamp_.quality_serial, stamp_.quality, 0, nullptr);
    block->resampling(offset + total);
    return total;
}

double SoundTouchAudioPreTransformProcessor::content_lead_ms() const {
    if (sequence_ms_ <= 0 || output_since_change_ms_ >= sequence_ms_) {
        return lead_to_ms_;
    }
    // Moving from a lead of 0 to 40 ms over a 160 ms sequence, the lead is 20 ms after 80 ms of
    // output.
    return lead_from_ms_ + (lead_to_ms_ - lead_from_ms_) * output_since_change_ms_ / sequence_ms_;
}

void SoundTouchAudioPreTransformProcessor::drain_before(AudioPreTransformFrameWrapper *block) {
    if (!holding()) {
        return;
    }
    // The flush pushes out what the library still has in processing, so that the count below
    // covers it.
    sound_touch_->flush();
    // The block's own samples move behind the held ones.
    const int own = block->sample_count();
    const int frame_bytes = channels_ * BYTES_PER_SAMPLE;
    const int held = static_cast<int>(sound_touch_->numSamples());
    const int needed = (own + held) * frame_bytes;
    if (needed > block->capacity_size()) {
        block->extend_data_capacity(needed);
    }
    // The ranges overlap when fewer samples are held than the block owns, hence memmove. The gap
    // opened in front is what take_output() writes into; its stamp then gives the block the
    // position of the held audio.
    std::memmove(block->data() + held * frame_bytes, block->data(), static_cast<size_t>(own) * frame_bytes);
    const int taken = take_output(block, 0);
    if (taken < held) {
        std::memmove(block->data() + taken * frame_bytes, block->data() + held * frame_bytes,
                     static_cast<size_t>(own) * frame_bytes);
    }
    // 300 held samples before 1024 own ones make a block of 1324.
    block->resampling(taken + own);
    forget();
}

void SoundTouchAudioPreTransformProcessor::drain_alone(std::queue<AudioPreTransformFrameWrapper *> *blocks) {
    if (!holding()) {
        return;
    }
    AudioPreTransformFrameWrapper *block = nullptr;
    // Without an attached output queue the loop does not run, and the held samples are dropped
    // below.
    for (int i = 0; output_ && !block && i < DRAIN_WAITS; i++) {
        block = output_->acquire(DRAIN_WAIT_MS);
    }
    if (!block) {
        ZLOG(log_, LOG_LEVEL_WARNING, "no block for the tempo step's last samples");
        forget();
        return;
    }
    sound_touch_->flush();
    // Starts with no samples; take_output() extends the block to what it finds.
    block->reformat(channels_, stamp_.layout, 0, AV_SAMPLE_FMT_S16, rate_);
    if (take_output(block, 0) > 0) {
        blocks->push(block);
    } else {
        give_back(block);
    }
    forget();
}

void SoundTouchAudioPreTransformProcessor::give_back(AudioPreTransformFrameWrapper *block) {
    if (output_) {
        output_->recycle(block);
    }
}

// Leaves last_position_ alone, so that a later stretch in the same serial still stamps rising
// positions.
void SoundTouchAudioPreTransformProcessor::forget() {
    sound_touch_->clear();
    channels_ = 0;
    rate_ = 0;
}

void SoundTouchAudioPreTransformProcessor::reset(IWrapperMultiQueueSendable<AudioPreTransformFrameWrapper> *) {
    forget();
    last_position_ = -1;
    last_serial_ = -1;
}

}  // namespace ZMedia
