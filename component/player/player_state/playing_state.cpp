/*
 * Runs normal playback: entry resumes the pipeline from the input towards the renders, and two
 * detectors then steer it from their callbacks. Buffering reports pause or resume the renders of
 * on-demand media, and progress reports measure how far the picture trails the sound and may lower
 * the decoding quality. The two paths use separate mutexes, one for the active and buffering flags
 * and one for the lag samples.
 */
#include "component/player/player_state/playing_state.h"

#include <numeric>

#include "component/detector/buffering_setting.h"
#include "component/detector/cache_chain_consume_detector.h"
#include "component/detector/cache_chain_product_detector.h"
#include "component/player/player_state/playback_states.h"
#include "component/player/z_player_modules.h"
#include "module/codec/decoder.h"
#include "module/pretransformer/pre_transformer.h"
#include "module/render/audio/audio_render.h"
#include "module/render/video/canvas_render.h"
#include "module/stream/input_stream_composite.h"

namespace ZMedia {

void PlayingState::on_state_enter(int, const NotifyArgs &args) {
    is_live_ = args.get_int(0) != 0;
    ZPlayerModules &modules = *context_.modules;
    {
        // Both flags are set before any listener is added, because the product detector may report
        // during registration and that report must find the state active.
        std::lock_guard<std::mutex> lock(active_mutex_);
        active_ = true;
        buffering_ = false;
    }
    // The lag compares an audio with a video position, so the listener is added only when the
    // media carries both.
    if (modules.consume_detector && modules.input && modules.input->media_model_url_type() == ZAUDIO_AND_VIDEO)
        modules.consume_detector->add_cache_chain_consume_listener(this);
    if (modules.input)
        modules.input->resume();
    if (modules.decoder)
        modules.decoder->resume();
    if (modules.pre_transformer)
        modules.pre_transformer->resume();
    // Told at once whether the caches are filled.
    if (modules.product_detector)
        modules.product_detector->add_notify_listener(this);
    // Taken only after registration, since the on_notify() call made from there locks the same
    // mutex. From here on a buffering report waits until the renders are started; one that came
    // earlier has left its result in buffering_, which is checked at the end.
    std::lock_guard<std::mutex> lock(active_mutex_);
    // A first-frame report held back may go out now.
    if (modules.canvas_render)
        modules.canvas_render->set_pending_first_frame_notify(false);
    start_or_resume_audio_render(context_, is_live_);
    start_or_resume_canvas_render(context_);
    // Buffering already: the renders hold until the caches are filled.
    if (buffering_)
        pause_renders(context_);
}

// Listeners go first, then the flag is cleared under the lock. A handler in progress finishes
// before the exit returns, so it cannot restart renders that the next state has paused.
void PlayingState::on_state_exit() {
    ZPlayerModules &modules = *context_.modules;
    if (modules.product_detector)
        modules.product_detector->remove_notify_listener(this);
    if (modules.consume_detector)
        modules.consume_detector->remove_cache_chain_consume_listener(this);
    std::lock_guard<std::mutex> lock(active_mutex_);
    active_ = false;
}

void PlayingState::on_notify(const std::string &, URLType, int, int, int, AVMediaType, NotifyType code, int,
                             const NotifyArgs &args) {
    if (code != NOTIFY_BUFFERING_START && code != NOTIFY_BUFFERING_END)
        return;
    // Live input never holds for buffering here.
    if (args.get_int(0) == LIVE)
        return;
    std::lock_guard<std::mutex> lock(active_mutex_);
    if (!active_)
        return;
    buffering_ = code == NOTIFY_BUFFERING_START;
    if (buffering_) {
        pause_renders(context_);
    } else {
        start_or_resume_audio_render(context_, is_live_);
        start_or_resume_canvas_render(context_);
    }
}

// Keeps a sliding window of the last 30 lags, positive when the sound is ahead, and judges their
// mean so that a single spike does not lower the quality: 29 lags of 0 and one of 3000 average
// 100.
void PlayingState::on_consume_progress_changed(long video_position, long audio_position) {
    std::lock_guard<std::mutex> lock(lag_mutex_);
    if (!downgrade_allowed_)
        return;
    if (lag_window_.size() == LAG_WINDOW)
        lag_window_.pop_front();
    // Widened before subtracting, so the difference does not overflow where long has 32 bits.
    lag_window_.push_back(static_cast<int64_t>(audio_position) - video_position);
    if (lag_window_.size() < LAG_WINDOW)
        return;
    // With audio at 12600 and video at 12000 in all 30 samples the mean is 600, above the limit of
    // 500, and a downgrade is requested. A mean of exactly 500 is still accepted.
    int64_t mean = std::accumulate(lag_window_.begin(), lag_window_.end(), int64_t(0)) /
                   static_cast<int64_t>(LAG_WINDOW);
    if (mean <= LAG_LIMIT_MS)
        return;
    // Once the decoder answers false, no more samples are taken for the life of this object, as
    // nothing sets the flag back to true.
    if (context_.modules->decoder)
        downgrade_allowed_ = context_.modules->decoder->downgrade_quality();
    // The old lags were measured before the downgrade; clearing them means 30 new samples must
    // arrive before another step down.
    lag_window_.clear();
}

}  // namespace ZMedia
