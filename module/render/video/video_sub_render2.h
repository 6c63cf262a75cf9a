#pragma once

#include <string>

#include "common/log/logable.h"
#include "common/sync/position_order.h"
#include "common/sync/seek_target.h"
#include "module/clock/clock_time.h"
#include "module/clock/sync_clock_manager.h"
#include "module/pretransformer/quality_switch_filter.h"
#include "module/render/video/engine/i_canvas_video_render_node_interface.h"
#include "module/render/video/i_video_sub_render.h"

namespace ZMedia {

// The video sub render: reads the bound stream's decoded frames, drops what
// must not be shown (old serial, before an accurate seek's target, replaced
// quality, out of order, late), holds a frame until the video clock says it
// is due, and hands it to the node.
class VideoSubRender2 : public IVideoSubRender, public Logable {
public:
    // Progress is reported at most once a second.
    static constexpr long PROGRESS_INTERVAL_MS = 1000;

    // now: the monotonic time of the follow clock and of the progress reports.
    VideoSubRender2(BaseLog *log, SyncClockManager *clock_manager, ICanvasVideoRenderNodeInterface *node,
                    ClockTimeSource now = monotonic_clock_ms);
    // The owner stops it first: the frames and the clock belong to others.
    ~VideoSubRender2() override;

    bool start() override;
    bool stop() override;
    bool seek(int serial, long position_ms, bool exact) override;
    bool switch_quality(long position_ms, int quality_serial) override;
    void set_notify_listener_collection(NotifyListenerCollection *collection) override { notify_ = collection; }
    bool before_render(long *wait_ms, BeforeRenderState *state) override;
    void after_render(bool hold) override;
    bool set_codec_operation(DecoderComponentInfo *info, IDecoderOperation *operation) override;
    VideoDecodeWrapperReaderProxy *create_video_decode_wrapper_reader_proxy() override;

private:
    // The next frame to examine: the held one first, else the queue's head.
    VideoFrame *next_candidate();
    void drop(VideoFrame *frame, bool notify_sei);
    void show(VideoFrame *frame);
    void notify_sei_data(VideoFrame *frame);
    template <typename... Vs>
    void notify(NotifyType code, int argc, const Vs &...values);

    SyncClockManager *clock_manager_;
    ClockTimeSource now_;
    WrapperReader<VideoFrame> *reader_ = nullptr;
    SeekTarget seek_;
    IDecoderOperation *operation_ = nullptr;
    DecoderComponentInfo *info_ = nullptr;
    VideoFrame *current_frame_ = nullptr;
    VideoFrame *held_frame_ = nullptr;
    std::string clock_name_;
    ICanvasVideoRenderNodeInterface *node_;
    NotifyListenerCollection *notify_ = nullptr;
    bool drawn_this_pass_ = false;
    bool drawn_since_binding_ = false;
    bool first_frame_notified_ = false;

    // The old quality is shown up to a switch's position; requests come from
    // the command loop during a pass (the filter has its own lock).
    QualitySwitchFilter switch_filter_;
    // Out-of-order frames of one serial are dropped; a held frame comes back
    // at the position it passed with.
    PositionOrder order_{true};
    // Monotonic ms; the first frame drawn after start always reports progress.
    long last_progress_time_ = 0;
    long last_draw_time_ = 0;
    bool progress_reported_ = false;
    int current_quality_ = -1;
    int frame_height_ = 0;
    int frame_width_ = 0;
};

// Builds the player's video sub render.
class VideoSubRenderFactory {
public:
    static VideoSubRender2 *create_video_sub_render(SyncClockManager *clock_manager,
                                                    ICanvasVideoRenderNodeInterface *node, BaseLog *log);
};

}  // namespace ZMedia
