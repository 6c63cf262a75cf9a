#pragma once

#include <deque>
#include <memory>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/hwcontext.h>
}

#include "common/cache/i_wrapper_multi_queue_sendable.h"
#include "common/cache/wrapper_reader.h"
#include "common/graphics/opengl/gl_2d_texture.h"
#include "common/log/logable.h"
#include "common/model/packet_wrapper.h"
#include "common/model/sub_input_stream_info.h"
#include "common/notify/notify_listener_collection.h"
#include "common/sync/seek_target.h"
#include "common/sync/task_runner.h"
#include "common/utils/report_throttle.h"
#include "module/codec/codec_frame_wrapper.h"
#include "module/codec/decode_failure_run.h"
#include "module/codec/i_child_decoder_component_listener.h"
#include "module/codec/i_decoder_component.h"
#include "module/codec/i_frame_skip_strategy.h"
#include "module/stream/input_stream_composite_operation.h"

namespace ZMedia {

// Decodes one elementary stream on one task: packets from the stream's
// packet queue into frames of its frame queue. Subclasses choose and open
// the codec and may treat send errors and frames their own way.
class SingleThreadDecoderComponent : public IDecoderComponent, public Logable {
public:
    using FrameWrapper = CodecFrameWrapper<GL2DTexture>;
    using FrameOutput = IWrapperMultiQueueSendable<FrameWrapper>;

    // What the loop does after a send error that check_send_packet_return_value judged.
    enum SendErrorAction {
        SEND_ERROR_DROP_AND_GO_ON = 1,
        SEND_ERROR_DROP_AND_END = 2,
        SEND_ERROR_REPLAY = 3,
        SEND_ERROR_SEND_AGAIN = 4,
    };

    // The strategy, when given, is owned. Without notify_directly reports go
    // to the child listener instead of the collection.
    SingleThreadDecoderComponent(BaseLog *log, FrameOutput *output, IInputStreamCompositeOperation *composite,
                                 SubInputStreamInfo *stream_info, NotifyListenerCollection *notify,
                                 IFrameSkipStrategy *skip_strategy, bool notify_directly,
                                 IChildDecoderComponentListener *child_listener);
    ~SingleThreadDecoderComponent() override;

    SingleThreadDecoderComponent(const SingleThreadDecoderComponent &) = delete;
    SingleThreadDecoderComponent &operator=(const SingleThreadDecoderComponent &) = delete;

    bool start() override;
    bool pause() override;
    bool resume() override;
    bool stop() override;
    bool seek(int serial, long position_ms, bool accurate) override;
    bool switch_quality(long position_ms, int quality_serial) override;
    bool downgrade_quality() override { return false; }
    bool upgrade_quality() override { return false; }

protected:
    // Opens a new codec context for the parameters into codec_context_.
    virtual bool reset_decoder_context(AVCodecParameters *parameters) = 0;
    virtual const AVCodec *find_decoder(AVCodecID id, AVHWDeviceType device_type) = 0;
    virtual void fill_decode_wrapper_data(FrameWrapper *wrapper, AVRational *time_base, long start_time_ms,
                                          int quality, int quality_serial, float rotation);
    // Runs on each decoded data frame before it is queued.
    // False when the frame cannot be shown (a failed hardware conversion):
    // it goes back to the pool instead of the queue.
    virtual bool before_send(FrameWrapper *wrapper) { return true; }
    // One of SendErrorAction, for an error the codec may survive: by default
    // the packet is dropped and decoding goes on.
    virtual int check_send_packet_return_value(int error) { return SEND_ERROR_DROP_AND_GO_ON; }
    virtual PacketWrapper *next_replay_packet() { return nullptr; }
    virtual void begin_replay_packets() {}
    virtual void on_finish_decode_loop() {}

    // Frees the codec context, if any.
    void free_codec_context();
    // Replaces the codec context with a new one for the codec, filled from
    // the parameters; false (logged) when either step fails.
    bool alloc_codec_context(const AVCodec *codec, AVCodecParameters *parameters);
    SubInputStreamInfo *stream_info() const { return stream_info_; }

    AVCodecContext *codec_context_ = nullptr;

private:
    struct LoopState;
    // What a pass does after handling its packet.
    enum Step { STEP_NEXT_PASS, STEP_RECEIVE, STEP_END };

    // One pass of the task: a packet in, frames out; false ends the task.
    bool unpack_frame_pass();
    void on_task_end();
    PacketWrapper *take_packet(LoopState &state);
    bool is_need_reset_decoder_context(PacketWrapper *packet);
    Step send_packet(LoopState &state);
    Step handle_send_error(LoopState &state, int result);
    // False when the task must end.
    bool receive_frame(LoopState &state);
    // Fills a decoded frame and queues it unless the seek or switch drops it.
    void queue_decoded_frame(LoopState &state, FrameWrapper *wrapper);
    // Takes every frame left in an open codec before it is replaced; false once stopped.
    bool drain_open_codec(LoopState &state);
    // A marker wrapper with the packet's bookkeeping; false once stopped.
    bool send_marker(JointWrapperFlag flag, PacketWrapper *packet);
    void end_of_stream(LoopState &state, FrameWrapper *marker);
    void fill_end_marker(const LoopState &state, FrameWrapper *marker);
    // One packet or frame failed and was dropped: reported at a throttled
    // rate; false when the run of failures is too long to go on.
    bool note_failure(LoopState &state, NotifyType code, int result, const char *what);
    // The codec cannot go on: the successors get an end marker and the
    // player the error that ends playback. Always STEP_END.
    Step fail_task(LoopState &state, int result);
    void apply_switch_rule(LoopState &state, FrameWrapper *wrapper);
    // Null once stopped.
    FrameWrapper *acquire_frame();
    void give_back(PacketWrapper *packet);
    void report_packet_taken(PacketWrapper *packet);
    void report_frame_queued(FrameWrapper *wrapper);
    void report_error(NotifyType code, int result);
    void report_open_error();
    long frame_position(AVFrame *frame, const AVRational *time_base);

    FrameOutput *output_;
    WrapperReader<PacketWrapper> *packet_reader_ = nullptr;
    IInputStreamCompositeOperation *composite_;
    std::unique_ptr<IFrameSkipStrategy> skip_strategy_;
    const bool notify_directly_;
    int current_serial_ = 0;
    SeekTarget seek_;
    SubInputStreamInfo *stream_info_;
    std::mutex switch_mutex_;
    struct SwitchRequest {
        int quality_serial;
        long position;
    };
    std::deque<SwitchRequest> switch_requests_;
    int current_avg_fps_ = 0;
    NotifyListenerCollection *notify_;
    AVCodecParameters *codec_parameters_ = nullptr;
    PacketWrapper *parked_packet_ = nullptr;
    IChildDecoderComponentListener *child_listener_;
    // Position of the last frame, for frames without timestamps; -1 after a flush.
    double last_position_ = -1;
    // Task only: decode errors are logged and reported at most once a second.
    ReportThrottle error_throttle_;
    // The task's own state, fresh at each start.
    std::unique_ptr<LoopState> loop_;
    TaskRunner runner_;
};

}  // namespace ZMedia
