/*
 * Takes decoded frames from a codec queue, picks the one due on the clock and hands it to the
 * render node, telling listeners what happened. set_codec_operation binds the reader, start adds
 * the clock, and each pass calls before_render and then after_render; stop gives everything back.
 * At most two frames are kept out of the queue between passes: current_frame_, which is on
 * display, and held_frame_, which is waiting for its time. Both belong to the reader and must be
 * recycled to it.
 */
#include "module/render/video/video_sub_render2.h"

#include <utility>

#include "common/log/base_log.h"
#include "common/notify/notify_listener_collection.h"
#include "module/clock/follow_video_clock.h"
#include "module/clock/i_clock.h"
#include "module/render/video/video_decode_wrapper_reader_proxy.h"

namespace ZMedia {

VideoSubRender2::VideoSubRender2(BaseLog *log, SyncClockManager *clock_manager, ICanvasVideoRenderNodeInterface *node,
                                 ClockTimeSource now)
    : Logable(log), clock_manager_(clock_manager), now_(std::move(now)), node_(node) {}

VideoSubRender2::~VideoSubRender2() = default;

// Does nothing without a listener collection, and uses a default JointIndex while no component is
// bound. argc must equal the number of values that follow.
template <typename... Vs>
void VideoSubRender2::notify(NotifyType code, int argc, const Vs &...values) {
    if (!notify_)
        return;
    if (info_)
        notify_->notify_listeners(*info_, code, argc, values...);
    else
        notify_->notify_listeners(JointIndex(), code, argc, values...);
}

// Returning the previous reader and its frames is left to stop, which needs the info_ and
// operation_ that are replaced here. The first-frame notice is rearmed, so it is sent once per
// binding.
bool VideoSubRender2::set_codec_operation(DecoderComponentInfo *info, IDecoderOperation *operation) {
    info_ = info;
    operation_ = operation;
    reader_ = operation && info ? operation->create_codec_frame_queue_reader(info) : nullptr;
    drawn_since_binding_ = false;
    first_frame_notified_ = false;
    return true;
}

bool VideoSubRender2::start() {
    clock_name_ = SyncClockManager::MEDIA_TYPE_CLOCK_NAME;
    last_progress_time_ = 0;
    last_draw_time_ = 0;
    // Lets the first drawn frame report progress without waiting for the interval.
    progress_reported_ = false;
    if (!reader_) {
        clock_manager_->remove_follow_clock(clock_name_);
        return false;
    }
    clock_manager_->add_follow_clock(clock_name_, new FollowVideoClock(log_, notify_, now_));
    return true;
}

bool VideoSubRender2::stop() {
    // The order matters: frames go back while the reader is still held, then the reader goes back
    // through the operation, and the pointers are cleared last.
    if (reader_) {
        if (current_frame_)
            reader_->recycle(current_frame_);
        if (held_frame_)
            reader_->recycle(held_frame_);
    }
    current_frame_ = held_frame_ = nullptr;
    if (operation_ && info_ && reader_)
        operation_->recycle_codec_frame_queue_reader(info_, &reader_);
    operation_ = nullptr;
    info_ = nullptr;
    reader_ = nullptr;
    if (node_)
        node_->update(nullptr);
    if (!clock_name_.empty())
        clock_manager_->remove_follow_clock(clock_name_);
    // Forgetting the size and quality makes the next picture announce them again, even a 1280 x
    // 720 one that follows another of that size.
    frame_width_ = frame_height_ = 0;
    current_quality_ = -1;
    order_.reset();
    switch_filter_.clear();
    return true;
}

// Just records the target; before_render discards the stale frames as it meets them in the queue.
bool VideoSubRender2::seek(int serial, long position_ms, bool exact) {
    seek_.set(serial, position_ms, exact);
    return true;
}

bool VideoSubRender2::switch_quality(long position_ms, int quality_serial) {
    switch_filter_.add_request(quality_serial, position_ms);
    return true;
}

// Null while no reader is bound. No reference to the new proxy is kept here, so deleting it falls
// to the caller.
VideoDecodeWrapperReaderProxy *VideoSubRender2::create_video_decode_wrapper_reader_proxy() {
    return reader_ ? new VideoDecodeWrapperReaderProxy(log_, reader_) : nullptr;
}

void VideoSubRender2::notify_sei_data(VideoFrame *frame) {
    if (frame->sei_data())
        notify(NOTIFY_VIDEO_SEI, 1, frame->sei_data());
}

void VideoSubRender2::drop(VideoFrame *frame, bool notify_sei) {
    if (notify_sei)
        notify_sei_data(frame);
    reader_->recycle(frame);
}

// A held frame comes before the queue. Its cache-decrease notice went out when it was first read,
// so it is not repeated.
VideoFrame *VideoSubRender2::next_candidate() {
    if (held_frame_) {
        VideoFrame *frame = held_frame_;
        held_frame_ = nullptr;
        return frame;
    }
    VideoFrame *frame = reader_->read(1);
    if (frame && frame->wrapper_flag() == WRAPPER_FLAG_DATA)
        notify(NOTIFY_DECODE_CACHE_DECREASE, 6, reader_->node_size(), 0L, reader_->start_position(),
               reader_->end_position(), frame->serial(), frame->quality_serial());
    return frame;
}

// Returns true when a frame was given to show. When a frame must wait, the result is false but the
// state is BEFORE_RENDER_FRAME, with wait_ms passed to the clock manager to fill in. Dropped
// frames do not end the call: the loop goes on until a frame is shown or held, a marker is met or
// the queue gives nothing.
bool VideoSubRender2::before_render(long *wait_ms, BeforeRenderState *state) {
    drawn_this_pass_ = false;
    if (!reader_) {
        *state = BEFORE_RENDER_NO_FRAME;
        return false;
    }
    for (;;) {
        VideoFrame *frame = next_candidate();
        if (!frame) {
            *state = BEFORE_RENDER_NO_FRAME;
            return false;
        }
        if (frame->wrapper_flag() == WRAPPER_FLAG_START) {
            reader_->recycle(frame);
            *state = BEFORE_RENDER_START_MARKER;
            return false;
        }
        if (frame->wrapper_flag() == WRAPPER_FLAG_END) {
            reader_->recycle(frame);
            *state = BEFORE_RENDER_END_MARKER;
            ZLOG(log_, LOG_LEVEL_INFO, "process end transform wrapper media_type=video");
            return false;
        }
        // A held frame passes through these checks again on the next call, so a seek made during
        // its wait can still discard it.
        const SeekPoint::Staleness staleness = seek_.staleness(frame->serial(), frame->position());
        if (staleness != SeekPoint::FRESH) {
            // Only frames of an old serial carry SEI the application still wants.
            drop(frame, staleness == SeekPoint::OLD_SERIAL);
            // After a seek back from 60000 to 10000 the first fresh frame lies before the last one
            // handed on, so the order check has to start over.
            order_.restart();
            continue;
        }
        // Pictures dropped for a quality switch or for being out of order still deliver their SEI
        // data.
        if (switch_filter_.drops(frame->quality_serial(), frame->position()) ||
            !order_.is_in_order(frame->serial(), frame->position())) {
            drop(frame, true);
            continue;
        }
        // In order from here, whatever the clock says of it.
        order_.handed_on(frame->position());
        switch (clock_manager_->calc_sync_state(clock_name_, frame->position(), frame->serial(), frame->avg_fps(),
                                                wait_ms, frame->start_time())) {
        case SYNC_STATE_DROP:
            drop(frame, true);
            continue;
        case SYNC_STATE_WAIT:
            // Kept for the next pass, where next_candidate returns it first.
            held_frame_ = frame;
            *state = BEFORE_RENDER_FRAME;
            return false;
        default:
            break;
        }
        *state = BEFORE_RENDER_FRAME;
        show(frame);
        return true;
    }
}

void VideoSubRender2::show(VideoFrame *frame) {
    drawn_this_pass_ = true;
    drawn_since_binding_ = true;
    last_draw_time_ = now_();
    // The interval is measured between draws, so no progress is sent while nothing is drawn.
    if (!progress_reported_ || last_draw_time_ - last_progress_time_ >= PROGRESS_INTERVAL_MS) {
        // Progress is relative to the stream's start: position 5400 with start time 1400 reports
        // 4000.
        notify(NOTIFY_VIDEO_RENDER_PROGRESS, 1, static_cast<int64_t>(frame->position() - frame->start_time()));
        last_progress_time_ = last_draw_time_;
        progress_reported_ = true;
    }
    notify_sei_data(frame);
    // The replaced frame goes back to the queue here, one frame late, because it was on display
    // until now.
    if (current_frame_)
        reader_->recycle(current_frame_);
    if (frame->quality() != current_quality_) {
        notify(NOTIFY_VIDEO_QUALITY_CHANGED, 3, current_quality_, frame->quality(), frame->quality_serial());
        current_quality_ = frame->quality();
    }
    const AVFrame *picture = frame->frame();
    if (picture->width != frame_width_ || picture->height != frame_height_) {
        frame_width_ = picture->width;
        frame_height_ = picture->height;
        notify(NOTIFY_VIDEO_SIZE_CHANGED, 2, frame_width_, frame_height_);
    }
    if (node_)
        node_->update(frame);
    current_frame_ = frame;
}

// hold postpones the first-frame notice but not the per-frame one. As drawn_since_binding_ stays
// set, a later call without hold sends it even if that pass drew nothing.
void VideoSubRender2::after_render(bool hold) {
    if (drawn_since_binding_ && !first_frame_notified_ && notify_ && !hold) {
        notify(NOTIFY_FIRST_FRAME_RENDERED, 0);
        first_frame_notified_ = true;
    }
    if (drawn_this_pass_ && notify_) {
        notify(NOTIFY_VIDEO_FRAME_RENDERED, 0);
        // Cleared so that a second call without a new draw sends no further notice.
        drawn_this_pass_ = false;
    }
}

VideoSubRender2 *VideoSubRenderFactory::create_video_sub_render(SyncClockManager *clock_manager,
                                                                ICanvasVideoRenderNodeInterface *node, BaseLog *log) {
    return new VideoSubRender2(log, clock_manager, node);
}

}  // namespace ZMedia
