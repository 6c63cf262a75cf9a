#pragma once

#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/log/logable.h"
#include "common/model/url_type.h"
#include "common/notify/notify_listener_collection.h"
#include "common/sync/seek_target.h"
#include "common/sync/task_runner.h"
#include "module/clock/sync_clock_manager.h"
#include "module/codec/i_decoder_operation.h"
#include "module/render/text/subtitle/i_subtitle_sub_render.h"
#include "module/render/video/engine/i_canvas_render_engine.h"
#include "module/render/video/i_video_sub_render.h"
#include "module/render/video/video_decode_wrapper_reader_proxy.h"

namespace ZMedia {

class VideoTransformParams;

// The player's render thread: once per pass it lets the video sub renders
// choose the frame due by the clocks and the subtitle sub renders follow the
// position, has the engine draw when a new frame came, and turns the sub
// renders' states into the render start, end and starvation events. It
// sleeps between passes as long as the waiting frame allows, 30 ms at most.
class CanvasRender : public NotifyListenerCollection, public Logable {
public:
    // Longest sleep between passes.
    static constexpr long MAX_WAIT_MS = 30;

    // externally_driven: no thread; the owner calls render_one_frame.
    CanvasRender(ICanvasRenderEngine *engine, SyncClockManager *clock_manager, bool externally_driven,
                 BaseLog *log);
    ~CanvasRender() override;

    // Each takes ownership.
    void add_video_sub_render(IVideoSubRender *render);
    bool add_subtitle_sub_render(ISubtitleSubRender *render);
    bool remove_video_sub_render(const std::string &user_type, int stream_id);
    bool is_video_sub_render_exist(const std::string &user_type, int stream_id);
    // Binds the decoder's first video stream to the first video sub render.
    bool set_video_decode_operation(IDecoderOperation *operation);
    bool set_subtitle_decode_operation(ISubtitleDecoderOperation *operation);

    bool start();
    bool stop();
    bool pause();
    bool resume();
    bool is_start() const { return !stopped_; }
    bool seek(int serial, long position_ms, bool exact);
    bool switch_quality(const std::string &user_type, URLType url_type, long position_ms, int quality_serial);
    void set_subtitle_enable(bool enable);
    void set_pending_first_frame_notify(bool pending) { pending_first_frame_notify_ = pending; }
    // One proxy per video sub render that has a reader; the caller owns all.
    std::list<VideoDecodeWrapperReaderProxy *> *create_video_decode_wrapper_reader_proxys();

    void update_render_view_size(int height, int width) { engine_->update_render_view_size(height, width); }
    void set_render_ratio(RenderRatio ratio) { engine_->update_render_ratio(ratio); }
    void update_video_transform_params(VideoTransformParams *params) { engine_->update_video_transform_params(params); }
    void clear_canvas() { engine_->clear_render(); }
    void clear_resources() { engine_->clear_resource(); }

    // One pass of the loop; whether the render is not stopped.
    bool render_one_frame(long unused = 0);
    // How long the loop sleeps before the next pass.
    long next_wait_ms() const { return wait_ms_.load(); }

private:
    bool loop_pass();
    void on_loop_end();
    void render_one_frame_impl();
    void apply_new_video_sub_render_state(int index, IVideoSubRender::BeforeRenderState state);
    void after_render();

    std::unique_ptr<ICanvasRenderEngine> engine_;
    SyncClockManager *clock_manager_;
    const bool externally_driven_;
    TaskRunner runner_;
    std::atomic<bool> stopped_{true};
    std::atomic<bool> clear_resource_request_{false};
    std::atomic<bool> paused_{false};
    std::atomic<bool> subtitle_enabled_{false};
    std::atomic<bool> pending_first_frame_notify_{false};
    bool video_stream_found_ = false;
    std::vector<std::unique_ptr<ISubtitleSubRender>> subtitle_sub_renders_;
    std::vector<std::unique_ptr<IVideoSubRender>> video_sub_renders_;
    // One per bound video sub render, same index: the key of its events.
    std::vector<DecoderComponentInfo *> bound_streams_;
    SeekPoint last_seek_;

    // Serialises a pass against stop.
    std::mutex render_mutex_;
    // Guarded by render_mutex_:
    std::map<int, IVideoSubRender::BeforeRenderState> sub_render_states_;
    // What the last before_render said the waiting frame has left.
    long sub_render_wait_ms_ = MAX_WAIT_MS;
    // Written under render_mutex_, read by tests of an externally driven render.
    std::atomic<long> wait_ms_{MAX_WAIT_MS};
};

}  // namespace ZMedia
