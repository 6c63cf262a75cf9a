#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include <ohaudio/native_audiorenderer.h>
#include <ohaudio/native_audiostreambuilder.h>

#include "common/log/logable.h"
#include "module/render/audio/i_audio_render_device.h"

namespace ZMedia {

class AudioPreTransformFrameWrapper;
class IAudioFillBufferListener;
class NotifyListenerCollection;

// Plays the audio render's blocks through the OS audio renderer in pull mode.
class OHAudioRenderDevice : public IAudioRenderDevice, public Logable {
public:
    OHAudioRenderDevice(IAudioFillBufferListener *listener, BaseLog *log, NotifyListenerCollection *notify);
    ~OHAudioRenderDevice() override;
    OHAudioRenderDevice(const OHAudioRenderDevice &) = delete;
    OHAudioRenderDevice &operator=(const OHAudioRenderDevice &) = delete;

    bool stop() override;
    bool start(bool arg) override;
    bool pause() override;
    bool resume() override;
    bool flush() override;
    void reset_format(int sample_rate, AVSampleFormat format, int channels, unsigned long channel_layout) override;
    long get_latency_millisecond() override;
    bool set_volume(int volume) override;
    int get_volume() override;
    bool set_mute(bool mute) override;
    bool get_mute() override;

    // The OS callbacks' member forms.
    void on_fill_audio_buffer(uint8_t *buffer, int32_t length);
    void on_interrupt_event(OH_AudioInterrupt_ForceType force_type, OH_AudioInterrupt_Hint hint);

private:
    // False for a format the OS renderer cannot play.
    bool ffmepg_format_to_ohaudio_format(AVSampleFormat format, OH_AudioStream_SampleFormat *out);
    bool init_ohaudio();
    void uninit_ohaudio();
    bool apply_volume();

    std::atomic<OH_AudioRenderer *> renderer_{nullptr};
    int sample_rate_ = 0;
    AVSampleFormat sample_format_ = AV_SAMPLE_FMT_NONE;
    int channels_ = 0;
    unsigned long channel_layout_ = 0;
    IAudioFillBufferListener *const listener_;
    NotifyListenerCollection *const notify_;

    // The fill's state, guarded by fill_mutex_.
    std::mutex fill_mutex_;
    AudioPreTransformFrameWrapper *frame_ = nullptr;
    int frame_offset_ = 0;

    // Microseconds of whole blocks handed to the OS since the renderer was made or flushed.
    std::atomic<int64_t> played_us_{0};
    // Applied to the renderer at every start; set before playback, they wait for it.
    std::atomic<int> volume_{100};
    std::atomic<bool> mute_{false};
};

}  // namespace ZMedia
