/*
 * Plays transformed audio blocks through a device that pulls them by callback. The launch task
 * opens the device with the format of the first playable block and reopens it when the fill
 * callback meets another format; the fill filters blocks, hands them out and updates the audio
 * clock. mutex_ guards the block held for a reopen and the running and relaunch flags, while
 * device_mutex_ guards the device; where both are needed, device_mutex_ is taken first. A block
 * read from the reader goes back to it, the one handed to the device when the next fill begins.
 * The reader must be set before start().
 */
#include "module/render/audio/audio_render.h"

#include <algorithm>
#include <utility>

extern "C" {
#include <libavutil/time.h>
}

#include "common/log/base_log.h"
#include "module/clock/main_clock.h"
#include "module/clock/media_time.h"
#include "module/clock/sync_clock_manager.h"

namespace ZMedia {

namespace {

// Bounds each blocking read, so that the loops get to look at the stop and pause state again.
constexpr unsigned READ_WAIT_MS = 20;
constexpr int64_t PROGRESS_INTERVAL_US = 1000000;

}  // namespace

AudioRender::AudioRender(BaseLog *log, SyncClockManager *clocks, IAudioRenderDeviceFactory *factory)
    : Logable(log), factory_(factory), clocks_(clocks), runner_([this] { return audio_render_launch_pass(); }, [this] {
          ZLOG(log_, LOG_LEVEL_INFO, "audio_render_launch finish");
      }) {
    device_.reset(factory_->create_audio_device(this, log, this));
}

AudioRender::~AudioRender() {
    stop();
    // Destroyed here and not with the members, so that the rest of the object still exists while
    // the device goes away.
    device_.reset();
}

bool AudioRender::set_audio_pretransformer_operation(IAudioPreTransformerOperation *pre_transformer) {
    pre_transformer_ = pre_transformer;
    // A play without sound keeps no reader of the last play's queue, long gone.
    key_ = nullptr;
    reader_ = nullptr;
    if (!pre_transformer || pre_transformer->get_audio_tansformer_component_info_count() < 1) {
        return false;
    }
    // Only the first audio stream is rendered.
    key_ = pre_transformer->get_audio_tansformer_component_info(0);
    reader_ = pre_transformer->create_audio_frame_reader(key_);
    return reader_ != nullptr;
}

bool AudioRender::start(bool arg) {
    if (runner_.is_started()) {
        // Running: the fill and the launch task own this state now.
        return true;
    }
    // Zero lies far behind the running clock, so the first block handed out reports progress at
    // once.
    last_progress_time_us_ = 0;
    start_arg_ = arg;
    device_start_failed_ = false;
    // Without a reader there is no sound to follow, so no audio clock stays registered.
    if (!reader_) {
        clocks_->set_main_clock(SyncClockManager::AUDIO_MAIN_CLOCK_NAME, nullptr);
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Makes the first launch pass look for a block to open the device with.
        device_running_ = false;
    }
    return runner_.start();
}

bool AudioRender::stop() {
    bool was_running = runner_.is_started();
    if (was_running) {
        // A paused task and device are set going again before they are told to stop.
        resume();
        runner_.stop();
        {
            // The runner is told to stop first: its task is what starts the device, and its stop
            // request ends the fill loop. mutex_ is not held here, because a fill in flight may
            // need it to finish.
            std::lock_guard<std::mutex> device_lock(device_mutex_);
            device_->stop();
        }
        channels_ = 0;
        channel_layout_ = 0;
        sample_rate_ = 0;
        sample_format_ = AV_SAMPLE_FMT_NONE;
        // No fill runs any more: what it held goes back.
        if (current_block_) {
            reader_->recycle(current_block_);
            current_block_ = nullptr;
        }
        {
            // A block waiting for a reopen that will not come now also returns to the pool.
            std::lock_guard<std::mutex> lock(mutex_);
            if (held_block_) {
                reader_->recycle(held_block_);
                held_block_ = nullptr;
            }
            device_running_ = false;
            relaunch_requested_ = false;
        }
        seek_.reset();
        switch_filter_.clear();
        order_.reset();
        clocks_->set_main_clock(SyncClockManager::AUDIO_MAIN_CLOCK_NAME, nullptr);
        // Back to no chosen volume: the next launch reads the device's own level instead of
        // setting an old one.
        volume_ = -1;
        ZLOG(log_, LOG_LEVEL_INFO, "AudioRender stop exit");
    }
    // Comes after the blocks have been recycled through this reader, and also covers a reader that
    // was set but not started.
    if (pre_transformer_ && reader_) {
        pre_transformer_->recycle_audio_frame_reader(key_, &reader_);
    }
    reader_ = nullptr;
    key_ = nullptr;
    pre_transformer_ = nullptr;
    return was_running;
}

bool AudioRender::pause() {
    if (!runner_.is_started()) {
        return false;
    }
    // Held over both the runner and the device. launch_device() checks for a pause under the same
    // lock, so either it sees this one and pauses the new device, or the pause below reaches a
    // device already launched.
    std::lock_guard<std::mutex> device_lock(device_mutex_);
    bool was_paused = !runner_.pause();
    ZLOG(log_, LOG_LEVEL_INFO, "audio render pause last state=%d", was_paused ? 1 : 0);
    return device_->pause();
}

bool AudioRender::resume() {
    if (!runner_.is_started()) {
        return false;
    }
    std::lock_guard<std::mutex> device_lock(device_mutex_);
    bool was_paused = runner_.resume();
    ZLOG(log_, LOG_LEVEL_INFO, "audio render resume last state=%d", was_paused ? 1 : 0);
    // The device is resumed only if the runner was really paused.
    if (was_paused) {
        device_->resume();
    }
    return true;
}

bool AudioRender::flush() {
    if (!runner_.is_started()) {
        return false;
    }
    std::lock_guard<std::mutex> device_lock(device_mutex_);
    return device_->flush();
}

bool AudioRender::is_mute() {
    if (!runner_.is_started()) {
        return false;
    }
    std::lock_guard<std::mutex> device_lock(device_mutex_);
    return device_->get_mute();
}

bool AudioRender::set_mute(bool mute) {
    // Kept even while stopped; launch_device() applies it to the device.
    mute_ = mute;
    if (!runner_.is_started()) {
        return true;
    }
    {
        std::lock_guard<std::mutex> device_lock(device_mutex_);
        if (!device_->set_mute(mute)) {
            return false;
        }
    }
    // Listeners are called with device_mutex_ released, so one that calls back into get_volume()
    // or is_mute() does not meet a held lock.
    if (key_) {
        notify_listeners(*key_, NOTIFY_AUDIO_MUTE_CHANGED, 1, mute ? 1 : 0);
    }
    return true;
}

bool AudioRender::set_volume(int volume) {
    volume = std::clamp(volume, 0, 100);
    // Stored before the device is asked, so the next launch applies it even if the device refuses
    // it now. The clamp keeps it clear of -1, which stands for no volume chosen.
    volume_ = volume;
    {
        std::lock_guard<std::mutex> device_lock(device_mutex_);
        if (!device_->set_volume(volume)) {
            return false;
        }
    }
    if (key_) {
        notify_listeners(*key_, NOTIFY_AUDIO_VOLUME_CHANGED, 1, volume);
    }
    return true;
}

int AudioRender::get_volume() {
    if (!device_) {
        return volume_;
    }
    std::lock_guard<std::mutex> device_lock(device_mutex_);
    return device_->get_volume();
}

bool AudioRender::seek(int serial, long position_ms, bool accurate) {
    // Only records the target. Blocks from before it are discarded later, when the launch task or
    // the fill reaches them.
    seek_.set(serial, position_ms, accurate);
    return true;
}

bool AudioRender::switch_quality(long position_ms, int quality_serial) {
    switch_filter_.add_request(quality_serial, position_ms);
    return true;
}

bool AudioRender::is_start() {
    return runner_.is_started();
}

void AudioRender::set_audio_data_notify_enable(bool enable) {
    data_notify_enabled_ = enable;
}

AudioRenderTransformWrapperReaderProxy *AudioRender::create_audio_render_transform_wrapper_reader_proxy() {
    return reader_ ? new AudioRenderTransformWrapperReaderProxy(reader_) : nullptr;
}

AudioRender::AudioFormat AudioRender::AudioFormat::of(const AudioPreTransformFrameWrapper &block) {
    return AudioFormat{block.channel_count(), block.channel_layout(), block.sample_rate(), block.sample_format()};
}

bool AudioRender::has_device_format(const AudioFormat &format) const {
    return format.channels == channels_ && format.layout == channel_layout_ && format.rate == sample_rate_ &&
           format.format == sample_format_;
}

bool AudioRender::has_device_format(const AudioPreTransformFrameWrapper *block) const {
    return has_device_format(AudioFormat::of(*block));
}

void AudioRender::store_format(const AudioFormat &format) {
    if (has_device_format(format)) {
        return;
    }
    channels_ = format.channels;
    channel_layout_ = format.layout;
    sample_rate_ = format.rate;
    sample_format_ = format.format;
    ZLOG(log_, LOG_LEVEL_DEBUG, "AudioRender format changed");
}

bool AudioRender::is_format_changed(AudioPreTransformFrameWrapper *block) {
    if (!block || has_device_format(block)) {
        return false;
    }
    // Storing the format makes the answer true once per change: a second call with the same block
    // returns false.
    store_format(AudioFormat::of(*block));
    return true;
}

// Opens the device with this format, or reopens it, on the launch task. The format is set between
// the device's stop and start, and the fill stays shut out until device_running_ is set at the
// end, so listeners hear of the start before any block is handed out.
bool AudioRender::launch_device(const AudioFormat &format) {
    int volume = volume_;
    bool mute = mute_;
    {
        // The device's stop waits for a fill in flight, which takes mutex_: only
        // device_mutex_ is held here.
        std::lock_guard<std::mutex> device_lock(device_mutex_);
        device_->stop();
        store_format(format);
        device_->reset_format(format.rate, format.format, format.channels, format.layout);
        device_start_failed_ = !device_->start(start_arg_);
        if (!device_start_failed_) {
            // No volume has been chosen yet, so the device's current level is adopted and
            // reported.
            if (volume == -1) {
                volume = device_->get_volume();
                volume_ = volume;
            } else {
                device_->set_volume(volume);
            }
            device_->set_mute(mute);
        }
    }
    if (device_start_failed_) {
        // A clock frozen at the old device's last block would hold the video back.
        clocks_->set_main_clock(SyncClockManager::AUDIO_MAIN_CLOCK_NAME, nullptr);
        notify_listeners(*key_, NOTIFY_AUDIO_DEVICE_START_RESULT, 1, 0);
        return false;
    }
    clocks_->set_main_clock(SyncClockManager::AUDIO_MAIN_CLOCK_NAME, new MainClock(log_));
    notify_listeners(*key_, NOTIFY_AUDIO_DEVICE_START_RESULT, 1, 1);
    notify_listeners(*key_, NOTIFY_AUDIO_VOLUME_CHANGED, 1, volume);
    notify_listeners(*key_, NOTIFY_AUDIO_MUTE_CHANGED, 1, mute ? 1 : 0);
    // Only now may the fill hand out blocks.
    std::lock_guard<std::mutex> device_lock(device_mutex_);
    std::lock_guard<std::mutex> lock(mutex_);
    device_running_ = true;
    // A pause that arrived during the launch found the old or a half-opened device, so it is
    // applied again to the new one.
    if (runner_.is_paused()) {
        device_->pause();
    }
    return true;
}

// Each pass does one thing: notes a relaunch request, parks beside a running device, discards
// input after a failed start, or looks at the head of the queue for a block to open the device
// with.
bool AudioRender::audio_render_launch_pass() {
    AudioPreTransformFrameWrapper *held = nullptr;
    {
        // The flags are tested and the task parked under one lock, and the fill sets
        // relaunch_requested_ under it before calling wake(), so a request cannot fall in between.
        std::lock_guard<std::mutex> lock(mutex_);
        if (relaunch_requested_) {
            relaunch_requested_ = false;
            device_running_ = false;
            // Only looked at here: held_block_ keeps the block, and the local pointer is used for
            // its format.
            held = held_block_;
        } else if (device_running_) {
            // Running: wait for a format change or the stop.
            runner_.park();
            return true;
        }
    }
    // Once set, this is cleared only by start(), so after a failed launch the rest of the play is
    // discarded block by block.
    if (device_start_failed_) {
        // Keep the pipeline flowing: what comes is thrown away, the block a
        // failed reopen was for included.
        {
            std::lock_guard<std::mutex> lock(mutex_);
            held = std::exchange(held_block_, nullptr);
        }
        if (held) {
            reader_->recycle(held);
        }
        if (AudioPreTransformFrameWrapper *b = reader_->read(READ_WAIT_MS)) {
            report_end_without_device(b);
            reader_->recycle(b);
        }
        return true;
    }
    if (held) {
        // The fill keeps the block and plays it first once the device runs again.
        launch_device(AudioFormat::of(*held));
        return true;
    }
    HeadBlock head;
    // The block stays in the queue and does not belong to this task, so what is needed later is
    // copied out inside the callback.
    const bool peeked = reader_->peek_with(READ_WAIT_MS, [&head](const AudioPreTransformFrameWrapper &block) {
        head = HeadBlock{block.wrapper_flag(), block.serial(), block.position(), AudioFormat::of(block)};
    });
    if (!peeked) {
        return true;
    }
    if (head.flag == WRAPPER_FLAG_START) {
        notify_listeners(*key_, NOTIFY_AUDIO_RENDER_START, 0);
        reader_->recycle(reader_->read(READ_WAIT_MS));
        return true;
    }
    // Markers and blocks from before a seek are used up here, so that the device is opened with
    // the format of a block that can be played.
    if (head.flag != WRAPPER_FLAG_DATA || seek_.is_stale(head.serial, head.position)) {
        AudioPreTransformFrameWrapper *taken = reader_->read(READ_WAIT_MS);
        report_end_without_device(taken);
        reader_->recycle(taken);
        return true;
    }
    // The block stays at the head for the device.
    launch_device(head.format);
    return true;
}

// An end that belongs to a serial from before the last seek is not reported.
void AudioRender::report_end_without_device(const AudioPreTransformFrameWrapper *block) {
    // No fill will ever see this end: the stream had nothing the device
    // could play, or the device never started.
    if (block && block->wrapper_flag() == WRAPPER_FLAG_END && !seek_.is_old_serial(block->serial())) {
        ZLOG(log_, LOG_LEVEL_INFO, "audio render end before any block was played");
        notify_listeners(*key_, NOTIFY_AUDIO_RENDER_END, 0);
    }
}

bool AudioRender::on_begin_fill_audio_buffer() {
    // The device may read the block it was given until it asks for more, so the block is recycled
    // here and not when it is handed out.
    if (current_block_) {
        reader_->recycle(current_block_);
        current_block_ = nullptr;
    }
    return true;
}

bool AudioRender::on_end_fill_audio_buffer() {
    return true;
}

void AudioRender::notify_stats(NotifyType code, long bytes, int serial, int quality_serial) {
    notify_listeners(*key_, code, 6, reader_->node_size(), bytes, reader_->start_position(), reader_->end_position(),
                     serial, quality_serial);
}

bool AudioRender::accept(AudioPreTransformFrameWrapper *block) {
    if (seek_.is_stale(block->serial(), block->position())) {
        // After a seek backwards, good positions lie below the last one handed on. The order check
        // starts afresh so that they are not refused.
        order_.restart();
        return false;
    }
    // Comes after the stale test, so a block from before a seek cannot use up a switch request.
    if (switch_filter_.drops(block->quality_serial(), block->position())) {
        return false;
    }
    return order_.is_in_order(block->serial(), block->position());
}

AudioPreTransformFrameWrapper *AudioRender::hand_out(AudioPreTransformFrameWrapper *block) {
    order_.handed_on(block->position());
    int64_t now = av_gettime_relative();
    if (now - last_progress_time_us_ >= PROGRESS_INTERVAL_US) {
        // Progress is relative to the stream's start time: position 65000 with start 5000 reports
        // 60000.
        notify_listeners(*key_, NOTIFY_AUDIO_RENDER_PROGRESS, 1, block->position() - block->start_time());
        last_progress_time_us_ = now;
    }
    // The device's latency and the block's length are real time; what the
    // device holds was stretched to the speed, so it covers that much media.
    const float speed = clocks_->speed();
    const long latency = media_ms_for_real(device_->get_latency_millisecond(), speed);
    const long length = media_ms_for_real(block->duration() / 1000, speed);
    // The clock gets what is heard now, not what is handed over. At speed 2.0, 100 ms of latency
    // hold 200 ms of media, so a block at 10000 sets the clock to 9800; if it lasts 20 ms, the
    // final argument is 200 + 40 = 240.
    clocks_->calc_sync_state(SyncClockManager::AUDIO_MAIN_CLOCK_NAME, block->position() - latency, seek_.serial(),
                             block->fps(), nullptr, block->start_time(), latency + length);
    if (data_notify_enabled_) {
        // The data pointer leads into the block itself, which is recycled when the next fill
        // begins.
        notify_listeners(*key_, NOTIFY_AUDIO_RENDER_DATA, 6, sample_rate_.load(), sample_format_.load(),
                         channels_.load(), static_cast<int64_t>(channel_layout_.load()), block->data(),
                         static_cast<int64_t>(block->size()));
    }
    current_block_ = block;
    return block;
}

// Called by the device for its next block; null means there is nothing to play for now. The block
// returned remains the render's, kept in current_block_.
AudioPreTransformFrameWrapper *AudioRender::on_process_fill_audio_buffer(bool non_blocking) {
    while (!runner_.stop_requested()) {
        AudioPreTransformFrameWrapper *held = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Paused or reopening: silence, and nothing consumed.
            if (runner_.is_paused() || !device_running_ || relaunch_requested_) {
                return nullptr;
            }
            if (held_block_) {
                // The device does not have this block's format yet, so the block stays held.
                if (!has_device_format(held_block_)) {
                    return nullptr;
                }
                // Taken out under the lock, so that no other path can recycle the same block.
                std::swap(held, held_block_);
            }
        }
        if (held) {
            // The block passed accept() before it was held, so only a seek made since then can
            // rule it out.
            if (!seek_.is_stale(held->serial(), held->position())) {
                return hand_out(held);
            }
            reader_->recycle(held);
            continue;
        }
        // A non-blocking device waits at most 1 ms. A blocking one waits 20 ms a round, reports an
        // underrun for each empty round and then checks the stop and pause state again.
        AudioPreTransformFrameWrapper *block = reader_->read(non_blocking ? 1 : READ_WAIT_MS);
        if (!block) {
            notify_listeners(*key_, NOTIFY_AUDIO_RENDER_UNDERRUN, 0);
            if (non_blocking) {
                return nullptr;
            }
            continue;
        }
        if (block->wrapper_flag() == WRAPPER_FLAG_END) {
            // A picture that goes on paces itself from here.
            clocks_->end_main_clock();
            notify_listeners(*key_, NOTIFY_AUDIO_RENDER_END, 0);
            // The end marker goes to the device like a data block and is recycled the same way.
            current_block_ = block;
            return block;
        }
        if (block->wrapper_flag() != WRAPPER_FLAG_DATA) {
            reader_->recycle(block);
            continue;
        }
        // Reported before the filters, because the block has left the queue whether or not it is
        // played.
        notify_stats(NOTIFY_TRANSFORM_CACHE_DECREASE, block->size(), block->serial(), block->quality_serial());
        if (!accept(block)) {
            reader_->recycle(block);
            continue;
        }
        if (!has_device_format(block)) {
            // The device is reopened with this format off this thread.
            {
                std::lock_guard<std::mutex> lock(mutex_);
                held_block_ = block;
                relaunch_requested_ = true;
            }
            // The device's stop waits for a running fill, so reopening it from here would wait on
            // itself. The fill returns nothing until the launch task has finished.
            runner_.wake();
            return nullptr;
        }
        return hand_out(block);
    }
    return nullptr;
}

}  // namespace ZMedia
