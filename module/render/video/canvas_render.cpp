/*
 * Runs the render passes that ask the sub renders for their next picture, let the engine draw it
 * and turn state changes into events. The passes come from the runner's loop, or from outside
 * calls to render_one_frame when the render is externally driven. Streams are bound before start,
 * which refuses to run without a video stream. Control calls mostly set flags such as paused_ and
 * stopped_ that the next pass reads, and render_mutex_ keeps stop from touching the sub renders
 * during a pass.
 */
#include "module/render/video/canvas_render.h"

#include <algorithm>
#include <chrono>

#include "common/log/base_log.h"
#include "common/notify/notify_keys.h"

namespace ZMedia {

namespace {

// The event of a sub render's state change, 0 for none.
int state_change_code(IVideoSubRender::BeforeRenderState old_state, IVideoSubRender::BeforeRenderState state) {
    // The event depends on where the state came from: an end marker after a frame gives
    // NOTIFY_VIDEO_RENDER_END, after no frame or a start marker NOTIFY_VIDEO_RENDER_END_EMPTY, and
    // after another end marker 0. A frame itself raises nothing.
    switch (state) {
    case IVideoSubRender::BEFORE_RENDER_NO_FRAME:
        return old_state != IVideoSubRender::BEFORE_RENDER_NO_FRAME ? NOTIFY_VIDEO_RENDER_STARVED : 0;
    case IVideoSubRender::BEFORE_RENDER_START_MARKER:
        // Every start marker, also twice in a row.
        return NOTIFY_VIDEO_RENDER_START;
    case IVideoSubRender::BEFORE_RENDER_END_MARKER:
        if (old_state == IVideoSubRender::BEFORE_RENDER_FRAME)
            return NOTIFY_VIDEO_RENDER_END;
        return old_state != IVideoSubRender::BEFORE_RENDER_END_MARKER ? NOTIFY_VIDEO_RENDER_END_EMPTY : 0;
    default:
        return 0;
    }
}

}  // namespace

CanvasRender::CanvasRender(ICanvasRenderEngine *engine, SyncClockManager *clock_manager, bool externally_driven,
                           BaseLog *log)
    : Logable(log),
      engine_(engine),
      clock_manager_(clock_manager),
      externally_driven_(externally_driven),
      runner_([this] { return loop_pass(); }, [this] { on_loop_end(); },
              [this] {
                  ZLOG(log_, LOG_LEVEL_INFO, "screen render loop start");
                  return true;
              }) {}

CanvasRender::~CanvasRender() {
    // The loop's callbacks use this object, so the loop has to end before the members go.
    runner_.stop();
}

void CanvasRender::add_video_sub_render(IVideoSubRender *render) {
    if (!render) {
        ZLOG(log_, LOG_LEVEL_ERROR, "video sub render is null");
        return;
    }
    // A sub render added after a seek gets that seek replayed, so it starts with the same serial
    // and position as the others.
    render->seek(last_seek_.serial, last_seek_.position_ms, last_seek_.accurate);
    render->set_notify_listener_collection(this);
    video_sub_renders_.emplace_back(render);
    std::lock_guard<std::mutex> lock(render_mutex_);
    // Starting from no frame keeps the first empty passes silent: a starved event needs a
    // different state before it.
    sub_render_states_[static_cast<int>(video_sub_renders_.size()) - 1] = IVideoSubRender::BEFORE_RENDER_NO_FRAME;
}

bool CanvasRender::add_subtitle_sub_render(ISubtitleSubRender *render) {
    if (!render) {
        ZLOG(log_, LOG_LEVEL_ERROR, "subtitle sub render is null");
        return false;
    }
    render->set_notify_listener_collection(this);
    subtitle_sub_renders_.emplace_back(render);
    return true;
}

bool CanvasRender::remove_video_sub_render(const std::string &user_type, int stream_id) {
    ZLOG(log_, LOG_LEVEL_INFO, "can't find  and remove video sub render user_type=%s, stream_id=%d",
         user_type.c_str(), stream_id);
    return false;
}

bool CanvasRender::is_video_sub_render_exist(const std::string &, int) {
    return false;
}

// Binds the first video component to the first sub render. The found flag is cleared up front, so
// after a failed bind start returns false instead of running on an earlier result.
bool CanvasRender::set_video_decode_operation(IDecoderOperation *operation) {
    video_stream_found_ = false;
    if (!operation) {
        ZLOG(log_, LOG_LEVEL_ERROR, "video render transformer operation is null");
        return false;
    }
    for (int i = 0; i < operation->get_decode_component_info_count(); ++i) {
        DecoderComponentInfo *info = operation->get_decoder_component_info(i);
        if (!info || info->get_media_type() != AVMEDIA_TYPE_VIDEO)
            continue;
        if (video_sub_renders_.empty())
            return false;
        video_sub_renders_.front()->set_codec_operation(info, operation);
        video_stream_found_ = true;
        bound_streams_.push_back(info);
        return true;
    }
    return false;
}

bool CanvasRender::set_subtitle_decode_operation(ISubtitleDecoderOperation *operation) {
    if (!operation) {
        ZLOG(log_, LOG_LEVEL_ERROR, "subtitle decode operation is null");
        return false;
    }
    if (subtitle_sub_renders_.empty())
        return false;
    subtitle_sub_renders_.front()->set_decode_operation(operation);
    return true;
}

bool CanvasRender::start() {
    paused_ = false;
    if (!video_stream_found_)
        return false;
    for (auto &render : video_sub_renders_)
        render->start();
    // Cleared only after the sub renders have started, since a pass draws as soon as it sees the
    // flag down.
    stopped_ = false;
    if (!externally_driven_)
        runner_.start();
    return true;
}

bool CanvasRender::stop() {
    if (!stopped_) {
        // Raised before the runner is stopped, so a pass that still begins draws nothing. The
        // runner is stopped outside render_mutex_, because a running pass needs that mutex to
        // finish.
        stopped_ = true;
        if (!externally_driven_)
            runner_.stop();
    }
    {
        // An externally driven pass may still be running here; the lock waits for it before the
        // sub renders are stopped.
        std::lock_guard<std::mutex> lock(render_mutex_);
        for (auto &render : video_sub_renders_)
            render->stop();
        for (auto &render : subtitle_sub_renders_)
            render->stop();
        last_seek_ = SeekPoint{};
        // Left for the first pass after the next start, which clears the engine's resources before
        // it draws.
        clear_resource_request_ = true;
    }
    bound_streams_.clear();
    return true;
}

bool CanvasRender::pause() {
    // A pause while stopped is refused with false. The passes go on during a pause, but they take
    // no new frames.
    if (!stopped_)
        paused_ = true;
    return !stopped_;
}

bool CanvasRender::resume() {
    paused_ = false;
    return true;
}

bool CanvasRender::seek(int serial, long position_ms, bool exact) {
    for (auto &render : video_sub_renders_)
        render->seek(serial, position_ms, exact);
    // Kept for sub renders that are added later; stop resets it.
    last_seek_ = SeekPoint{serial, position_ms, exact};
    return true;
}

bool CanvasRender::switch_quality(const std::string &, URLType url_type, long position_ms, int quality_serial) {
    // A switch that concerns no video needs nothing here and counts as done.
    if (url_type != ZAUDIO_AND_VIDEO && url_type != ZVIDEO)
        return true;
    for (auto &render : video_sub_renders_)
        render->switch_quality(position_ms, quality_serial);
    return true;
}

void CanvasRender::set_subtitle_enable(bool enable) {
    // The exchange makes a repeated call with the same value silent, so listeners hear real
    // changes only.
    if (subtitle_enabled_.exchange(enable) == enable)
        return;
    notify_listeners(NotifyKeys::global(), enable ? NOTIFY_SUBTITLE_ENABLED : NOTIFY_SUBTITLE_DISABLED, 0);
}

// The caller owns the returned list, which is empty rather than null when no sub render gives a
// proxy.
std::list<VideoDecodeWrapperReaderProxy *> *CanvasRender::create_video_decode_wrapper_reader_proxys() {
    auto *proxies = new std::list<VideoDecodeWrapperReaderProxy *>();
    for (auto &render : video_sub_renders_)
        if (VideoDecodeWrapperReaderProxy *proxy = render->create_video_decode_wrapper_reader_proxy())
            proxies->push_back(proxy);
    return proxies;
}

bool CanvasRender::loop_pass() {
    const long wait = wait_ms_;

    // Waits for the time the previous pass set, before render_mutex_ is taken, so stop can get the
    // mutex meanwhile. An interrupted sleep skips the frame.
    if (wait > 0 && !runner_.sleep_for(std::chrono::milliseconds(wait)))
        return false;
    return render_one_frame();
}

void CanvasRender::on_loop_end() {
    ZLOG(log_, LOG_LEVEL_INFO, "screen render loop stop");
    engine_->clear_render();
    engine_->clear_resource();
}

bool CanvasRender::render_one_frame(long) {
    std::lock_guard<std::mutex> lock(render_mutex_);
    // Checked under the mutex, so once stop has finished with the sub renders no pass reaches them
    // until the next start.
    if (stopped_) {
        engine_->clear_render();
        return false;
    }
    if (clear_resource_request_.exchange(false))
        engine_->clear_resource();
    if (paused_) {
        // The picture stays; it is drawn again only when something that
        // changes it came (window, size, ratio, filters, a screenshot).
        wait_ms_ = MAX_WAIT_MS;
        if (engine_->has_pending_change())
            engine_->render();
        after_render();
    } else {
        render_one_frame_impl();
    }
    return true;
}

void CanvasRender::render_one_frame_impl() {
    bool need_render = false;
    long wait = MAX_WAIT_MS;
    for (size_t i = 0; i < video_sub_renders_.size(); ++i) {
        IVideoSubRender::BeforeRenderState state = IVideoSubRender::BEFORE_RENDER_NO_FRAME;
        // The last sub render's answer counts.
        need_render = video_sub_renders_[i]->before_render(&sub_render_wait_ms_, &state);
        // The shortest wait of the sub renders with a start marker or a frame wins, and a negative
        // one counts as 0: waits of 7 and -3 give 0. The other states leave the wait at
        // MAX_WAIT_MS.
        if (state == IVideoSubRender::BEFORE_RENDER_START_MARKER || state == IVideoSubRender::BEFORE_RENDER_FRAME)
            wait = std::min(wait, std::max(0L, sub_render_wait_ms_));
        apply_new_video_sub_render_state(static_cast<int>(i), state);
    }
    wait_ms_ = wait;
    if (subtitle_enabled_)
        for (auto &render : subtitle_sub_renders_)
            render->before_render();
    if (need_render)
        engine_->render();
    after_render();
}

// Runs at the end of paused passes and of passes that drew nothing too, so a sub render can't take
// this call as a sign that a frame was shown.
void CanvasRender::after_render() {
    for (auto &render : subtitle_sub_renders_)
        render->after_render();
    for (auto &render : video_sub_renders_)
        render->after_render(pending_first_frame_notify_);
}

void CanvasRender::apply_new_video_sub_render_state(int index, IVideoSubRender::BeforeRenderState state) {
    if (index < 0 || index >= static_cast<int>(video_sub_renders_.size()))
        return;
    const int code = state_change_code(sub_render_states_[index], state);
    if (code != 0) {
        const NotifyType type = static_cast<NotifyType>(code);
        // bound_streams_ runs parallel to the sub renders by index. A sub render without a bound
        // stream reports with a default JointIndex.
        if (index < static_cast<int>(bound_streams_.size()) && bound_streams_[index])
            notify_listeners(*bound_streams_[index], type, 0);
        else
            notify_listeners(JointIndex(), type, 0);
    }
    // Stored even when no event was raised, because the next pass compares against it: frame, end
    // marker, end marker gives one end event.
    sub_render_states_[index] = state;
}

}  // namespace ZMedia
