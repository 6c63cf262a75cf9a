#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "common/cache/wrapper_reader.h"
#include "common/log/logable.h"
#include "common/notify/notify_listener_collection.h"
#include "common/sync/position_order.h"
#include "common/sync/seek_target.h"
#include "common/sync/task_runner.h"
#include "module/pretransformer/audio_pre_transform_component_info.h"
#include "module/pretransformer/audio_pre_transform_frame_wrapper.h"
#include "module/pretransformer/i_audio_pre_transformer_operation.h"
#include "module/pretransformer/quality_switch_filter.h"
#include "module/render/audio/audio_render_transform_wrapper_reader_proxy.h"
#include "module/render/audio/i_audio_fill_buffer_listener.h"
#include "module/render/audio/i_audio_render_device.h"
#include "module/render/audio/i_audio_render_device_factory.h"

namespace ZMedia {

class SyncClockManager;

// Hands the pre-transformed blocks to the platform's audio device and drives
// the main clock from what it hands over. A launch task opens the device with
// the format of the first valid block, and again whenever the format changes.
class AudioRender : public NotifyListenerCollection, public IAudioFillBufferListener, public Logable {
public:
    AudioRender(BaseLog *log, SyncClockManager *clocks, IAudioRenderDeviceFactory *factory);
    ~AudioRender() override;
    AudioRender(const AudioRender &) = delete;
    AudioRender &operator=(const AudioRender &) = delete;

    bool set_audio_pretransformer_operation(IAudioPreTransformerOperation *pre_transformer);
    bool start(bool arg);
    bool stop();
    bool pause();
    bool resume();
    bool flush();
    bool is_mute();
    // Stored while stopped and applied at the next start.
    bool set_mute(bool mute);
    bool set_volume(int volume);
    int get_volume();
    bool seek(int serial, long position_ms, bool accurate);
    bool switch_quality(long position_ms, int quality_serial);
    bool is_start();
    void set_audio_data_notify_enable(bool enable);
    // Owned by the caller; null without a block reader.
    AudioRenderTransformWrapperReaderProxy *create_audio_render_transform_wrapper_reader_proxy();
    // False for null or a block of the stored format; otherwise stores its format.
    bool is_format_changed(AudioPreTransformFrameWrapper *block);

    bool on_begin_fill_audio_buffer() override;
    AudioPreTransformFrameWrapper *on_process_fill_audio_buffer(bool non_blocking) override;
    bool on_end_fill_audio_buffer() override;

private:
    // One pass of the launch task: opens the device for the head block, or
    // reopens it for a block of another format; parks while the device runs.
    bool audio_render_launch_pass();
    // A block's sample format, copied so that the block itself may go.
    struct AudioFormat {
        int channels = 0;
        unsigned long layout = 0;
        int rate = 0;
        AVSampleFormat format = AV_SAMPLE_FMT_NONE;
        static AudioFormat of(const AudioPreTransformFrameWrapper &block);
    };
    // What the launch task reads of the head block, copied under the queue's
    // lock: while the render is paused the seek synchroniser may take and
    // recycle that block.
    struct HeadBlock {
        JointWrapperFlag flag = WRAPPER_FLAG_DATA;
        int serial = 0;
        long position = 0;
        AudioFormat format;
    };

    // Opens the device with the format; false when it does not start.
    bool launch_device(const AudioFormat &format);
    bool has_device_format(const AudioFormat &format) const;
    bool has_device_format(const AudioPreTransformFrameWrapper *block) const;
    void store_format(const AudioFormat &format);
    // The fill's checks on a data block: false drops it.
    bool accept(AudioPreTransformFrameWrapper *block);
    AudioPreTransformFrameWrapper *hand_out(AudioPreTransformFrameWrapper *block);
    // Raises the end for an end marker of the current seek that the launch task takes.
    void report_end_without_device(const AudioPreTransformFrameWrapper *block);
    void notify_stats(NotifyType code, long bytes, int serial, int quality_serial);

    std::unique_ptr<IAudioRenderDeviceFactory> factory_;
    std::unique_ptr<IAudioRenderDevice> device_;
    AudioPreTransformFrameWrapper *current_block_ = nullptr;
    IAudioPreTransformerOperation *pre_transformer_ = nullptr;
    AudioPreTransformComponentInfo *key_ = nullptr;
    WrapperReader<AudioPreTransformFrameWrapper> *reader_ = nullptr;
    SyncClockManager *const clocks_;
    std::atomic<int> volume_{-1};
    std::atomic<bool> mute_{false};
    // The format the device was opened with; written only while no fill runs.
    std::atomic<int> channels_{0};
    std::atomic<unsigned long> channel_layout_{0};
    std::atomic<int> sample_rate_{0};
    std::atomic<int> sample_format_{AV_SAMPLE_FMT_NONE};
    SeekTarget seek_;
    // Serialises the device's control calls: a reopen on the launch task must
    // not release the OS renderer under a pause or a volume change from the
    // command thread, and a pause's device call must not pass the launch's
    // check of the pause. Taken before mutex_, never by the fill.
    std::mutex device_mutex_;
    std::mutex mutex_;
    // Guarded by mutex_, which is never held across the device's start or stop.
    bool device_running_ = false;
    // A block of another format waits here while the launch task reopens the device.
    AudioPreTransformFrameWrapper *held_block_ = nullptr;
    bool relaunch_requested_ = false;
    bool start_arg_ = false;
    bool device_start_failed_ = false;
    // Fill-thread state.
    PositionOrder order_{false};
    int64_t last_progress_time_us_ = 0;
    // Fill thread (and stop, after it): the quality of the blocks played last; -1 before the first.
    int current_quality_ = -1;
    QualitySwitchFilter switch_filter_;
    std::atomic<bool> data_notify_enabled_{false};
    // The launch task; paused with the render.
    TaskRunner runner_;
};

}  // namespace ZMedia
