/*
 * Plays audio by letting the OS ask for it: the renderer calls back with a buffer, and
 * on_fill_audio_buffer fills it with blocks pulled from the listener. reset_format only stores the
 * format; start builds a fresh renderer from it, so a change is heard after the next start. The
 * renderer, play count, volume and mute are atomics shared between control calls and callbacks,
 * while the block being copied is guarded by a mutex.
 */
#include "harmony/module/render/audio/oh_audio_render_device.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "common/log/base_log.h"
#include "common/notify/notify_keys.h"
#include "common/notify/notify_listener_collection.h"
#include "module/pretransformer/audio_pre_transform_frame_wrapper.h"
#include "module/render/audio/i_audio_fill_buffer_listener.h"

namespace ZMedia {

namespace {

// The OS calls a plain function, so the device travels as the user data given to
// SetRendererCallback and is cast back here.
int32_t ohaudio_on_write_data(OH_AudioRenderer *, void *device, void *buffer, int32_t length) {
    static_cast<OHAudioRenderDevice *>(device)->on_fill_audio_buffer(static_cast<uint8_t *>(buffer), length);
    return 0;
}

int32_t ohaudio_on_stream_event(OH_AudioRenderer *, void *, OH_AudioStream_Event) {
    return 0;
}

int32_t ohaudio_on_interrupt_event(OH_AudioRenderer *, void *device, OH_AudioInterrupt_ForceType force_type,
                                   OH_AudioInterrupt_Hint hint) {
    static_cast<OHAudioRenderDevice *>(device)->on_interrupt_event(force_type, hint);
    return 0;
}

int32_t ohaudio_on_error(OH_AudioRenderer *, void *, OH_AudioStream_Result) {
    return 0;
}

// Lets a unique_ptr destroy the builder on every way out of init_ohaudio, a failed step included.
struct BuilderDeleter {
    void operator()(OH_AudioStreamBuilder *builder) const { OH_AudioStreamBuilder_Destroy(builder); }
};

}  // namespace

OHAudioRenderDevice::OHAudioRenderDevice(IAudioFillBufferListener *listener, BaseLog *log,
                                         NotifyListenerCollection *notify)
    : Logable(log), listener_(listener), notify_(notify) {}

OHAudioRenderDevice::~OHAudioRenderDevice() {
    // A renderer left running would call into a deleted device.
    uninit_ohaudio();
}

// Float and planar formats such as AV_SAMPLE_FMT_FLTP end in the default case. `out` is written
// only when the result is true.
bool OHAudioRenderDevice::ffmepg_format_to_ohaudio_format(AVSampleFormat format, OH_AudioStream_SampleFormat *out) {
    switch (format) {
        case AV_SAMPLE_FMT_U8: *out = AUDIOSTREAM_SAMPLE_U8; return true;
        case AV_SAMPLE_FMT_S16: *out = AUDIOSTREAM_SAMPLE_S16LE; return true;
        case AV_SAMPLE_FMT_S32: *out = AUDIOSTREAM_SAMPLE_S32LE; return true;
        default:
            // Playing these bytes as another format would be noise.
            ZLOG(log_, LOG_LEVEL_ERROR, "can't support ffmpeg format=%d", static_cast<int>(format));
            return false;
    }
}

// Builds a renderer but does not start it. On failure renderer_ stays null, as uninit_ohaudio left
// it.
bool OHAudioRenderDevice::init_ohaudio() {
    OH_AudioStream_SampleFormat format;
    if (!ffmepg_format_to_ohaudio_format(sample_format_, &format)) {
        return false;
    }
    OH_AudioStreamBuilder *raw = nullptr;
    int result = OH_AudioStreamBuilder_Create(&raw, AUDIOSTREAM_TYPE_RENDERER);
    if (result != 0) {
        ZLOG(log_, LOG_LEVEL_ERROR, "OH_AudioStreamBuilder_Create failed result = %d", result);
        return false;
    }
    std::unique_ptr<OH_AudioStreamBuilder, BuilderDeleter> builder(raw);
    OH_AudioRenderer_Callbacks callbacks{};
    callbacks.OH_AudioRenderer_OnWriteData = ohaudio_on_write_data;
    callbacks.OH_AudioRenderer_OnStreamEvent = ohaudio_on_stream_event;
    callbacks.OH_AudioRenderer_OnInterruptEvent = ohaudio_on_interrupt_event;
    callbacks.OH_AudioRenderer_OnError = ohaudio_on_error;
    OH_AudioRenderer *renderer = nullptr;
    // Pairs each call with its own failure message, so one loop can run them in order and stop at
    // the first non-zero result.
    struct Step {
        const char *failure;
        std::function<int()> call;
    };
    // GenerateRenderer stands last because it makes the renderer from what the builder holds by
    // then. The lambdas capture locals by reference, so they must not outlive this function.
    const Step steps[] = {
        {"SetSamplingRate failed result = %d",
         [&] { return OH_AudioStreamBuilder_SetSamplingRate(raw, sample_rate_); }},
        {"SetChannelCount failed result = %d", [&] { return OH_AudioStreamBuilder_SetChannelCount(raw, channels_); }},
        {"SetSampleFormat failed result = %d", [&] { return OH_AudioStreamBuilder_SetSampleFormat(raw, format); }},
        {"SetEncodingType failed result = %d",
         [&] { return OH_AudioStreamBuilder_SetEncodingType(raw, AUDIOSTREAM_ENCODING_TYPE_RAW); }},
        {"SetRendererInfo failed result = %d",
         [&] { return OH_AudioStreamBuilder_SetRendererInfo(raw, AUDIOSTREAM_USAGE_MUSIC); }},
        {"SetRendererInterruptMode failed result = %d",
         [&] { return OH_AudioStreamBuilder_SetRendererInterruptMode(raw, AUDIOSTREAM_INTERRUPT_MODE_SHARE); }},
        {"SetRendererCallback failed result = %d",
         [&] { return OH_AudioStreamBuilder_SetRendererCallback(raw, callbacks, this); }},
        {"GenerateRenderer failed result = %d", [&] { return OH_AudioStreamBuilder_GenerateRenderer(raw, &renderer); }},
    };
    for (const Step &step : steps) {
        result = step.call();
        if (result != 0) {
            ZLOG(log_, LOG_LEVEL_ERROR, step.failure, result);
            return false;
        }
    }
    renderer_ = renderer;
    played_us_ = 0;
    return true;
}

void OHAudioRenderDevice::uninit_ohaudio() {
    // The exchange takes the pointer out in one step, so two callers can't both release the same
    // renderer. With none there, the state below is still cleared.
    OH_AudioRenderer *renderer = renderer_.exchange(nullptr);
    if (renderer) {
        // These wait for a callback in flight, so the fill mutex must not be held.
        OH_AudioRenderer_Stop(renderer);
        OH_AudioRenderer_Release(renderer);
    }
    // Reset after the release, because a callback still running could add to the count.
    played_us_ = 0;
    std::lock_guard<std::mutex> lock(fill_mutex_);
    // The block is only forgotten: this class deletes no block it gets from the listener.
    frame_ = nullptr;
    frame_offset_ = 0;
}

// The argument is ignored. Calling this while playing replaces the renderer, which is how a new
// format comes into use.
bool OHAudioRenderDevice::start(bool) {
    uninit_ohaudio();
    if (!init_ohaudio()) {
        ZLOG(log_, LOG_LEVEL_ERROR, "init_ohaudio failed");
        return false;
    }
    // A new renderer knows nothing of earlier set_volume or set_mute calls, so the stored values
    // go in before the first sound.
    apply_volume();
    int result = OH_AudioRenderer_Start(renderer_);
    if (result != 0) {
        ZLOG(log_, LOG_LEVEL_ERROR, "OH_AudioRenderer_Start failed result = %d", result);
        // Released again, so that a failed start leaves no renderer for pause or resume to act on.
        uninit_ohaudio();
        return false;
    }
    return true;
}

// False means there was nothing to stop, as on a second call.
bool OHAudioRenderDevice::stop() {
    if (!renderer_) {
        return false;
    }
    uninit_ohaudio();
    return true;
}

bool OHAudioRenderDevice::pause() {
    // Read once, so the null check and the OS call use the same pointer.
    OH_AudioRenderer *renderer = renderer_;
    return renderer && OH_AudioRenderer_Pause(renderer) == 0;
}

// The same OS call as in start, but on the kept renderer, so played_us_ goes on from where it was.
bool OHAudioRenderDevice::resume() {
    OH_AudioRenderer *renderer = renderer_;
    return renderer && OH_AudioRenderer_Start(renderer) == 0;
}

bool OHAudioRenderDevice::flush() {
    OH_AudioRenderer *renderer = renderer_;
    if (!renderer) {
        return false;
    }
    OH_AudioRenderer_Flush(renderer);
    played_us_ = 0;
    return true;
}

void OHAudioRenderDevice::reset_format(int sample_rate, AVSampleFormat format, int channels,
                                       unsigned long channel_layout) {
    sample_rate_ = sample_rate;
    sample_format_ = format;
    channels_ = channels;
    channel_layout_ = channel_layout;
}

// Time handed over minus time heard. With played_us_ at 500000, a frame position of 19200 at 48000
// Hz is 400 ms heard, so the latency is 500 - 400 = 100 ms. It is 0 without a renderer or a
// timestamp.
long OHAudioRenderDevice::get_latency_millisecond() {
    OH_AudioRenderer *renderer = renderer_;
    if (!renderer) {
        return 0;
    }
    int64_t frame_position = 0;
    int64_t timestamp = 0;
    if (OH_AudioRenderer_GetTimestamp(renderer, CLOCK_MONOTONIC, &frame_position, &timestamp) != 0) {
        return 0;
    }
    int64_t heard_ms = sample_rate_ != 0 ? frame_position * 1000 / sample_rate_ : 0;
    // played_us_ grows only once a whole block is copied, so the time heard can run ahead of it in
    // mid-block; the clamp turns that negative value into 0.
    return static_cast<long>(std::max<int64_t>(0, played_us_ / 1000 - heard_ms));
}

// Mute overrides the volume without overwriting it: volume_ 40 gives 0.4, or 0.0 while muted, and
// 0.4 again afterwards. Without a renderer this counts as success, since start applies the values.
bool OHAudioRenderDevice::apply_volume() {
    OH_AudioRenderer *renderer = renderer_;
    if (!renderer) {
        return true;
    }
    float volume = mute_ ? 0.0f : static_cast<float>(volume_) / 100.0f;
    return OH_AudioRenderer_SetVolume(renderer, volume) == 0;
}

bool OHAudioRenderDevice::set_volume(int volume) {
    // Out-of-range values are clamped, 150 to 100 and -5 to 0. The value is stored even if the
    // renderer refuses it.
    volume_ = std::clamp(volume, 0, 100);
    return apply_volume();
}

int OHAudioRenderDevice::get_volume() {
    return volume_;
}

bool OHAudioRenderDevice::set_mute(bool mute) {
    OH_AudioRenderer *renderer = renderer_;
    if (!renderer) {
        mute_ = mute;
        return true;
    }
    // Unlike in set_volume, the new state is stored only after the renderer took it, so get_mute
    // keeps the old answer on failure.
    int result = OH_AudioRenderer_SetVolume(renderer, mute ? 0.0f : static_cast<float>(volume_) / 100.0f);
    if (result != 0) {
        ZLOG(log_, LOG_LEVEL_ERROR, "set mute error ret=%d", result);
        return false;
    }
    mute_ = mute;
    return true;
}

bool OHAudioRenderDevice::get_mute() {
    return mute_;
}

// Blocks and OS buffers differ in size, so frame_ and frame_offset_ carry a part-used block over
// to the next call. With a length of 4096 and blocks of 3000 bytes, this call copies 3000 and then
// 1096; the next one goes on with the remaining 1904.
void OHAudioRenderDevice::on_fill_audio_buffer(uint8_t *buffer, int32_t length) {
    std::lock_guard<std::mutex> lock(fill_mutex_);
    // Zeroed up front, because the early returns below leave the rest of the buffer unwritten.
    std::memset(buffer, 0, static_cast<size_t>(length));
    int32_t filled = 0;
    while (filled < length) {
        if (!frame_) {
            listener_->on_begin_fill_audio_buffer();
            frame_ = listener_->on_process_fill_audio_buffer(false);
            frame_offset_ = 0;
            // No block at hand: return at once and ask again at the next callback.
            if (!frame_) {
                return;
            }
        }
        // An end block is neither copied nor counted in played_us_.
        if (frame_->wrapper_flag() == WRAPPER_FLAG_END) {
            frame_ = nullptr;
            return;
        }
        // Zero for an empty block, which the check below then retires, so the loop moves on.
        int32_t n = std::min(length - filled, frame_->size() - frame_offset_);
        if (n > 0) {
            std::memcpy(buffer + filled, frame_->data() + frame_offset_, static_cast<size_t>(n));
            frame_offset_ += n;
            filled += n;
        }
        // A block's duration is counted once, with its last byte. frame_ is cleared before the
        // listener is told, so no pointer remains to a block it may take back.
        if (frame_offset_ >= frame_->size()) {
            played_us_ += frame_->duration();
            frame_ = nullptr;
            listener_->on_end_fill_audio_buffer();
        }
    }
}

// Only passes the event on; the device neither pauses nor changes its volume here.
void OHAudioRenderDevice::on_interrupt_event(OH_AudioInterrupt_ForceType force_type, OH_AudioInterrupt_Hint hint) {
    if (notify_) {
        notify_->notify_listeners(NotifyKeys::global(), NOTIFY_AUDIO_DEVICE_INTERRUPT, 2,
                                  static_cast<int>(force_type), static_cast<int>(hint));
    }
}

}  // namespace ZMedia
