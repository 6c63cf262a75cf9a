/*
 * Watches how full the player's caches are and tells listeners when buffering starts and ends,
 * when live playback should change speed, and what the download, bitrate and frame figures are.
 * Modules report cache changes through on_notify, which updates per-stage counts under each
 * stage's own mutex. A periodic task reads those counts and decides under the decision mutex,
 * which is also held while its listeners are called. start() resets the counts, subscribes to the
 * modules and starts the task last; stop() undoes this in the opposite order.
 */
#include "component/detector/cache_chain_product_detector.h"

#include <algorithm>

#include "common/log/base_log.h"
#include "common/notify/notify_keys.h"
#include "component/detector/steady_detector_clock.h"
#include "module/codec/decoder.h"
#include "module/pretransformer/pre_transformer.h"
#include "module/render/audio/audio_render.h"
#include "module/stream/input_stream_composite.h"

namespace ZMedia {

// The serial of -1 makes the first packet of a real serial open a new range in on_increase.
void CacheChainProductDetector::InputStage::reset() {
    std::lock_guard<std::mutex> lock(mutex);
    count = 0;
    start = 0;
    end = 0;
    serial = -1;
    last_flag = WRAPPER_FLAG_START;
    bytes_received = 0;
    bytes_held = 0;
}

// Only data packets change the count, bytes and range; other flags are just remembered. Data
// arriving after an end flag replaces it, so the input no longer counts as finished.
void CacheChainProductDetector::InputStage::on_increase(int new_count, int64_t bytes, int64_t end_position,
                                                        int flag, int new_serial) {
    std::lock_guard<std::mutex> lock(mutex);
    if (flag == WRAPPER_FLAG_DATA) {
        count = new_count;
        // Two separate sums: bytes_received is emptied by each download report, while bytes_held
        // falls as packets leave and feeds the bitrate.
        bytes_received += bytes;
        bytes_held += bytes;
        if (end_position == 0) {
            end = 0;
        } else if (new_serial != serial) {
            // After a seek or a reconnect the range restarts at the new serial's first packet.
            serial = new_serial;
            start = end_position;
            end = end_position;
        } else if (end_position > end) {
            end = end_position;
        }
    }
    last_flag = flag;
}

// An empty cache has no range. Otherwise the start only moves forward, and only for packets of the
// current serial, so removing leftovers from before a seek lowers the bytes but leaves the new
// range alone.
void CacheChainProductDetector::InputStage::on_decrease(int new_count, int64_t bytes, int64_t start_position,
                                                        int of_serial) {
    std::lock_guard<std::mutex> lock(mutex);
    count = new_count;
    if (new_count == 0) {
        start = 0;
        end = 0;
    } else if (of_serial == serial && start < start_position) {
        start = start_position;
    }
    bytes_held -= bytes;
}

CacheChainProductDetector::CacheChainProductDetector(BaseLog *log, std::unique_ptr<IDetectorClock> clock)
    : AtomicLogable(log), clock_(clock ? std::move(clock) : std::make_unique<SteadyDetectorClock>()) {}

CacheChainProductDetector::~CacheChainProductDetector() { stop(); }

// One list for subscribing and unsubscribing, so that stop() covers the modules that start() and
// attach_modules_except_input() registered. Entries may be null.
std::array<NotifyListenerCollection *, 6> CacheChainProductDetector::modules() const {
    return {composite_, decoder_, pre_transformer_, audio_render_, canvas_render_, seek_synchronizer_};
}

void CacheChainProductDetector::reset_counts() {
    video_input_.reset();
    audio_input_.reset();
    for (StageCount *stage : {&decoded_video_, &decoded_audio_, &transformed_audio_}) {
        std::lock_guard<std::mutex> lock(stage->mutex);
        stage->count = 0;
    }
    decoded_video_taken_ = 0;
    transformed_audio_taken_ = 0;
}

void CacheChainProductDetector::start(InputStreamComposite *composite, Decoder *decoder,
                                      PreTransformer *pre_transformer, NotifyListenerCollection *canvas_render,
                                      AudioRender *audio_render, NotifyListenerCollection *seek_synchronizer,
                                      BufferingSetting *setting, InputStreamCompositeSetting *composite_setting,
                                      BufferingCheckStrategy strategy) {
    // Ends the earlier task and subscriptions first, so nothing reads the fields while they are
    // replaced below.
    stop();
    reset_counts();
    audio_device_failed_ = false;
    strategy_ = strategy;
    // On-demand playback begins in the buffering state and leaves it once the caches are no longer
    // low; live playback begins outside it.
    buffering_ = strategy != LIVE;
    {
        std::lock_guard<std::mutex> lock(decision_mutex_);
        setting_ = setting;
    }
    composite_ = composite;
    decoder_ = decoder;
    pre_transformer_ = pre_transformer;
    canvas_render_ = canvas_render;
    audio_render_ = audio_render;
    seek_synchronizer_ = seek_synchronizer;
    composite_setting_ = composite_setting;
    for (NotifyListenerCollection *module : modules())
        if (module)
            module->add_notify_listener(this);
    tick_count_ = 0;
    // Started last, since the task reads the module pointers and the setting from its first pass.
    detect_task_.start();
}

// Keeps the composite, strategy and counts gathered so far, and does not restart the task. A
// detector started with a null setting makes no buffering decisions until this supplies one.
void CacheChainProductDetector::attach_modules_except_input(Decoder *decoder, PreTransformer *pre_transformer,
                                                            NotifyListenerCollection *canvas_render,
                                                            AudioRender *audio_render,
                                                            NotifyListenerCollection *seek_synchronizer,
                                                            BufferingSetting *setting) {
    decoder_ = decoder;
    pre_transformer_ = pre_transformer;
    canvas_render_ = canvas_render;
    audio_render_ = audio_render;
    seek_synchronizer_ = seek_synchronizer;
    {
        // The task may already be running, and it reads the setting under this mutex.
        std::lock_guard<std::mutex> lock(decision_mutex_);
        setting_ = setting;
    }
    for (NotifyListenerCollection *module : modules())
        if (module)
            module->add_notify_listener(this);
}

void CacheChainProductDetector::stop() {
    // The task goes first because check_buffering uses composite_, which is cleared below.
    detect_task_.stop();
    for (NotifyListenerCollection *module : modules())
        if (module)
            module->remove_notify_listener(this);
    composite_ = nullptr;
    decoder_ = nullptr;
    pre_transformer_ = nullptr;
    audio_render_ = nullptr;
    canvas_render_ = nullptr;
    seek_synchronizer_ = nullptr;
    buffering_ = false;
    // Clears the low period and the live window so that the next start does not inherit time from
    // this one.
    std::lock_guard<std::mutex> lock(decision_mutex_);
    low_ = false;
    low_duration_ms_ = 0;
    last_low_tick_ms_ = 0;
    live_window_start_ms_ = 0;
    live_window_elapsed_ms_ = 0;
}

// Tells a new listener the current state at once, so it need not wait for the next change.
// Registering before taking the lock means a change in between is not missed, though the listener
// may then hear the same state twice.
void CacheChainProductDetector::add_notify_listener(INotifyListener *listener) {
    if (!listener)
        return;
    NotifyListenerCollection::add_notify_listener(listener);
    std::lock_guard<std::mutex> lock(decision_mutex_);
    const JointIndex &key = NotifyKeys::detector();
    NotifyArgs args(static_cast<int>(strategy_));
    listener->on_notify(key.get_user_type(), key.get_url_type(), key.get_quality(), key.get_stream_id(),
                        key.get_stream_index(), key.get_media_type(),
                        buffering_ ? NOTIFY_BUFFERING_START : NOTIFY_BUFFERING_END, 1, args);
}

void CacheChainProductDetector::on_notify(const std::string &, URLType, int, int, int, AVMediaType media_type,
                                          NotifyType code, int, const NotifyArgs &args) {
    // Handled before the media type filter, so it counts whatever type it carries. A result of 0
    // marks the device as failed, which takes audio out of the buffering decision.
    if (code == NOTIFY_AUDIO_DEVICE_START_RESULT) {
        audio_device_failed_ = args.get_int(0) == 0;
        return;
    }
    if (media_type != AVMEDIA_TYPE_VIDEO && media_type != AVMEDIA_TYPE_AUDIO)
        return;
    const bool video = media_type == AVMEDIA_TYPE_VIDEO;
    InputStage &input = video ? video_input_ : audio_input_;
    StageCount &decoded = video ? decoded_video_ : decoded_audio_;
    switch (code) {
    case NOTIFY_INPUT_CACHE_INCREASE:
        input.on_increase(args.get_int(0), args.get_int64(1), args.get_int64(3), args.get_int(4), args.get_int(5));
        break;
    case NOTIFY_INPUT_CACHE_DECREASE:
        input.on_decrease(args.get_int(0), args.get_int64(1), args.get_int64(2), args.get_int(4));
        break;
    case NOTIFY_DECODE_CACHE_INCREASE:
    case NOTIFY_DECODE_CACHE_DECREASE: {
        std::lock_guard<std::mutex> lock(decoded.mutex);
        decoded.count = args.get_int(0);
        // Counts frames leaving the decoded cache, used both for the level in check_buffering and
        // for the frame rate.
        if (video && code == NOTIFY_DECODE_CACHE_DECREASE)
            ++decoded_video_taken_;
        break;
    }
    case NOTIFY_TRANSFORM_CACHE_INCREASE:
    case NOTIFY_TRANSFORM_CACHE_DECREASE:
        // The stage reports video too; only audio blocks count.
        if (!video) {
            std::lock_guard<std::mutex> lock(transformed_audio_.mutex);
            transformed_audio_.count = args.get_int(0);
            if (code == NOTIFY_TRANSFORM_CACHE_DECREASE)
                ++transformed_audio_taken_;
        }
        break;
    default:
        break;
    }
}

// Sleeps first, then checks for a stop, so a stop request during the sleep ends the task without
// another decision. check_buffering has released the decision mutex by the time the reports lock
// it again.
bool CacheChainProductDetector::detect_pass() {
    clock_->sleep_ms(TICK_MS, detect_task_);
    if (detect_task_.stop_requested())
        return false;
    ++tick_count_;
    check_buffering();
    if (tick_count_ >= TICKS_PER_REPORT) {
        tick_count_ = 0;
        std::lock_guard<std::mutex> lock(decision_mutex_);
        report_download();
        report_bitrate();
        report_fps();
    }
    return true;
}

// Keeps two states: low_ follows the cache levels, and buffering_ is what listeners are told. low_
// must last for a while before buffering starts, but its end stops buffering on the same tick.
void CacheChainProductDetector::check_buffering() {
    int64_t video_level = 0;
    int64_t audio_level = 0;
    {
        std::lock_guard<std::mutex> video_lock(decoded_video_.mutex);
        std::lock_guard<std::mutex> audio_lock(transformed_audio_.mutex);
        // Items taken since the last report count as well, so a cache that is drained quickly is
        // not mistaken for a starved one: 3 frames cached and 5 taken make a level of 8.
        video_level = decoded_video_.count + decoded_video_taken_;
        audio_level = transformed_audio_.count + transformed_audio_taken_;
    }
    std::lock_guard<std::mutex> lock(decision_mutex_);
    if (!setting_)
        return;
    // No composite counts as both media types.
    const URLType url_type = composite_ ? composite_->media_model_url_type() : ZAUDIO_AND_VIDEO;
    // One finished input is enough. It prevents a low period from starting and ends a running one,
    // as the caches may never reach the high marks again.
    const bool inputs_at_end = video_input_.last_flag == WRAPPER_FLAG_END || audio_input_.last_flag == WRAPPER_FLAG_END;
    const bool device_failed = audio_device_failed_;
    if (!low_) {
        // Either media type can start a low period, but both must be full to end it. With a low
        // mark of 2 and a high mark of 10, video at 2 starts it, 3 to 9 keeps it going and 10
        // satisfies the video side. A type the stream lacks is never low and always full.
        const bool video_low = video_level <= setting_->video_low && url_type != ZAUDIO;
        const bool audio_low = audio_level <= setting_->audio_low && url_type != ZVIDEO && !device_failed;
        low_ = (video_low || audio_low) && !inputs_at_end;
    } else {
        const bool video_full = video_level >= setting_->video_high || url_type == ZAUDIO;
        const bool audio_full = audio_level >= setting_->audio_high || url_type == ZVIDEO || device_failed;
        if ((video_full && audio_full) || inputs_at_end) {
            low_ = false;
            low_duration_ms_ = 0;
            last_low_tick_ms_ = 0;
        }
    }
    const int64_t now = clock_->now_ms();
    if (low_) {
        // The first low tick adds nothing, as there is no earlier one to measure from. Low ticks
        // at 5000, 5020 and 5040 give durations of 0, 20 and 40.
        if (last_low_tick_ms_ >= 1)
            low_duration_ms_ += now - last_low_tick_ms_;
        last_low_tick_ms_ = now;
    }
    if (strategy_ == LIVE)
        check_live(now);
    // A short dip does not reach the listeners, because leaving the low state sets the duration
    // back to 0.
    if (low_duration_ms_ >= BUFFERING_AFTER_LOW_MS && !buffering_) {
        buffering_ = true;
        report(NOTIFY_BUFFERING_START, 1, static_cast<int>(strategy_));
        ZLOG(log_.load(), LOG_LEVEL_INFO, "enter buffering");
    } else if (!low_ && buffering_) {
        buffering_ = false;
        report(NOTIFY_BUFFERING_END, 1, static_cast<int>(strategy_));
        ZLOG(log_.load(), LOG_LEVEL_INFO, "exit buffering");
    }
}

// Called by check_buffering with the decision mutex held and setting_ known to be non-null. The
// first call opens a window; totals are compared once it has lasted longer than
// LIVE_CHECK_INTERVAL_MS, and the next call opens a new one.
void CacheChainProductDetector::check_live(int64_t now) {
    if (live_window_start_ms_ >= 1)
        live_window_elapsed_ms_ = now - live_window_start_ms_;
    else
        live_window_start_ms_ = now;
    if (live_window_elapsed_ms_ <= LIVE_CHECK_INTERVAL_MS)
        return;
    // These totals count what is cached now across the stages, without the taken items used for
    // the buffering level.
    const int64_t video_total = int64_t{video_input_.count} + decoded_video_.count;
    const int64_t audio_total = int64_t{audio_input_.count} + decoded_audio_.count + transformed_audio_.count;
    // Catching up has priority, and one media type above its limit is enough. Audio below the
    // larger of the two normal limits asks for normal speed: with limits of 20 and 30, a total of
    // 25 does. In between, nothing is reported.
    if (video_total > setting_->live_video_catch_up || audio_total > setting_->live_audio_catch_up)
        report(NOTIFY_LIVE_SPEED_CATCH_UP, 0);
    else if (audio_total < setting_->live_audio_normal_b || audio_total < setting_->live_audio_normal_a)
        report(NOTIFY_LIVE_SPEED_NORMAL, 0);
    live_window_start_ms_ = 0;
    live_window_elapsed_ms_ = 0;
}

void CacheChainProductDetector::report_download() {
    int64_t bytes = 0;
    int64_t video_end = 0;
    int64_t audio_end = 0;
    for (InputStage *input : {&video_input_, &audio_input_}) {
        std::lock_guard<std::mutex> lock(input->mutex);
        bytes += input->bytes_received;
        // Emptied under the stage's mutex, so bytes arriving meanwhile go into the next report and
        // none are counted twice.
        input->bytes_received = 0;
        (input == &video_input_ ? video_end : audio_end) = input->end;
    }
    // The smaller end is the position both inputs have reached: 12000 for video and 11500 for
    // audio report 11500. An input without a range makes it 0.
    report(NOTIFY_DOWNLOAD, 2, bytes, std::min(video_end, audio_end));
}

void CacheChainProductDetector::report_bitrate() {
    int64_t bitrate = 0;
    for (InputStage *input : {&video_input_, &audio_input_}) {
        std::lock_guard<std::mutex> lock(input->mutex);
        const int64_t held = input->bytes_held;
        // A negative sum gives no usable rate, so the whole report is skipped rather than sent for
        // one input alone.
        if (held < 0)
            return;
        const int64_t span = input->end - input->start;
        // Bytes times 8000 over a span in milliseconds gives bits per second: 500000 bytes over
        // 4000 ms are 1000000. A span below 1 adds nothing, which also avoids dividing by zero.
        if (span >= 1)
            bitrate += held * 8000 / span;
    }
    report(NOTIFY_BITRATE, 1, bitrate);
}

// Sends the frames taken since the last report and clears both taken counts, so the levels in
// check_buffering fall back to what is cached.
void CacheChainProductDetector::report_fps() {
    report(NOTIFY_FPS, 1, static_cast<int32_t>(decoded_video_taken_.exchange(0)));
    transformed_audio_taken_ = 0;
}

// Called with decision_mutex_ held, so a listener must not call start(), stop(),
// attach_modules_except_input() or add_notify_listener() from its callback; each of them locks
// that mutex.
template <typename... Vs>
void CacheChainProductDetector::report(NotifyType code, int argc, const Vs &...values) {
    notify_listeners(NotifyKeys::detector(), code, argc, values...);
}

}  // namespace ZMedia
