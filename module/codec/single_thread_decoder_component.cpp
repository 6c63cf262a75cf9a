/*
 * Runs one decoding task whose passes send a packet to an FFmpeg codec, then ask it for a frame
 * and queue that frame or an end marker. LoopState carries what must survive between passes: a
 * refused packet, a replay, a drain or a quality switch in progress. Seeks and quality switches
 * are only recorded by the calling thread; the task acts on them when it compares serials and
 * positions. start() must precede the passes because it supplies the reader and a fresh LoopState,
 * and stop() ends the task before it releases anything the task uses.
 */
#include "module/codec/single_thread_decoder_component.h"

#include <chrono>
#include <cstring>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/time.h>
}

#include "common/log/base_log.h"

namespace ZMedia {

namespace {

// One second in microseconds, the unit of av_gettime_relative(), which note_failure() passes to
// the throttle.
constexpr int64_t kErrorReportIntervalUs = 1000000;
// How long a draining codec that answered EAGAIN is left before it is asked again.
constexpr unsigned kDrainPauseMs = 2;

}  // namespace

// Replaced whole by start() before the task runs, so no held packet, drain or half-done switch
// carries over from an earlier run. The codec context, current_serial_ and parked_packet_ are kept
// in the component instead.
struct SingleThreadDecoderComponent::LoopState {
    // The packet of this pass; replayed packets never go back to the pool.
    PacketWrapper *packet = nullptr;
    bool replayed = false;
    // A packet the codec refused for now, sent again next.
    PacketWrapper *held = nullptr;
    // Saved beside held because replayed is rewritten for whichever packet is taken next.
    bool held_replayed = false;
    // Set when a send error asks for a replay; stays true until next_replay_packet() returns null.
    bool replay_mode = false;
    // The codec wants a frame taken before more input.
    bool again = false;
    // An end marker went in: take frames until the codec runs dry.
    bool drain = false;
    // What the last packet sent carried.
    int last_serial = -1;
    // These values are copied from the packet because frames can leave the codec later, when the
    // packet is already back in its pool.
    int last_quality = 0;
    int last_quality_serial = 0;
    AVRational last_time_base{0, 1};
    long last_start_time = 0;
    float last_rotation = 0;
    // The quality switch being waited for; -1 when none.
    int target_quality_serial = -1;
    // With -1 the switch happens at the next frame of a lower quality serial, whatever its
    // position.
    long target_position = -1;
    // While true, packets with a quality serial below the target are dropped before they reach the
    // codec.
    bool switch_drop = false;
    // Position of the last data packet sent, for failures found on receive.
    long last_packet_position = -1;
    DecodeFailureRun failures;
};

// The callbacks capture this. runner_ is declared last in the class, so it is built after the
// members they use and destroyed before them; keep it last.
SingleThreadDecoderComponent::SingleThreadDecoderComponent(BaseLog *log, FrameOutput *output,
                                                           IInputStreamCompositeOperation *composite,
                                                           SubInputStreamInfo *stream_info,
                                                           NotifyListenerCollection *notify,
                                                           IFrameSkipStrategy *skip_strategy, bool notify_directly,
                                                           IChildDecoderComponentListener *child_listener)
    : Logable(log),
      output_(output),
      composite_(composite),
      skip_strategy_(skip_strategy),
      notify_directly_(notify_directly),
      stream_info_(stream_info),
      notify_(notify),
      child_listener_(child_listener),
      error_throttle_(kErrorReportIntervalUs),
      loop_(std::make_unique<LoopState>()),
      runner_([this] { return unpack_frame_pass(); }, [this] { on_task_end(); }) {
    // The task waits for packets and frames without a time limit.
    runner_.set_interrupt([this] {
        // A pass can block in two places, acquiring a frame wrapper or reading a packet, so both
        // waits are woken. The reader may be null when the composite had none to give.
        output_->wake_acquirers();
        if (packet_reader_)
            packet_reader_->wake_waiters();
    });
}

// Defined in this file because unique_ptr can only delete LoopState where the type is complete.
SingleThreadDecoderComponent::~SingleThreadDecoderComponent() {
    // Subclasses have stopped already (their hooks are gone by now); this
    // only covers a component destroyed as the base alone.
    stop();
    // stop() returns before its own free when runner_.stop() gives false, so the context is freed
    // here too. avcodec_free_context() nulls the pointer and accepts a null one, so a second call
    // does nothing.
    free_codec_context();
    // The parameters survive stop() and are freed only here.
    avcodec_parameters_free(&codec_parameters_);
}

bool SingleThreadDecoderComponent::start() {
    if (runner_.is_started())
        return false;
    // A reader left from a run that stop() did not close is used again, since parked_packet_ has
    // to go back to that same reader.
    if (!packet_reader_)
        packet_reader_ = composite_->create_packet_queue_reader(stream_info_);
    *loop_ = LoopState();
    return runner_.start();
}

bool SingleThreadDecoderComponent::pause() {
    return runner_.pause();
}

bool SingleThreadDecoderComponent::resume() {
    return runner_.resume();
}

bool SingleThreadDecoderComponent::stop() {
    // The task uses the reader, the codec and the parked packet without a lock, so it must have
    // ended before any of them is released.
    if (!runner_.stop())
        return false;
    output_->clear();
    // A packet parked by a failed open belongs to the reader given back now.
    if (parked_packet_ && packet_reader_)
        packet_reader_->recycle(parked_packet_);
    parked_packet_ = nullptr;
    if (packet_reader_)
        composite_->recycle_packet_queue_reader(stream_info_, packet_reader_);
    // Null makes the next start() ask the composite for a new reader.
    packet_reader_ = nullptr;
    free_codec_context();
    seek_.reset();
    std::lock_guard<std::mutex> lock(switch_mutex_);
    // Requests not yet taken by the task end with this run; otherwise the next run would apply
    // them to other data.
    switch_requests_.clear();
    return true;
}

// The codec is not touched here. The task drops packets of an older serial in send_packet(),
// flushes the codec when the serial changes, and drops stale frames in queue_decoded_frame(). The
// target is set before the wake so that the woken task already sees the new serial.
bool SingleThreadDecoderComponent::seek(int serial, long position_ms, bool accurate) {
    seek_.set(serial, position_ms, accurate);
    // A task parked at the end reads again.
    runner_.wake();
    return true;
}

// Requests queue up and apply_switch_rule() takes them in order, one at a time, when a decoded
// frame gets there. The lock is needed because the task pops from the same queue.
bool SingleThreadDecoderComponent::switch_quality(long position_ms, int quality_serial) {
    std::lock_guard<std::mutex> lock(switch_mutex_);
    switch_requests_.push_back({quality_serial, position_ms});
    return true;
}

void SingleThreadDecoderComponent::free_codec_context() {
    avcodec_free_context(&codec_context_);
}

// The context is filled but not opened; the caller still has to open it. If copying the parameters
// fails, the unopened context stays in codec_context_, and is_need_reset_decoder_context() treats
// it as not open.
bool SingleThreadDecoderComponent::alloc_codec_context(const AVCodec *codec, AVCodecParameters *parameters) {
    free_codec_context();
    codec_context_ = avcodec_alloc_context3(codec);
    if (!codec_context_) {
        ZLOG(log_, LOG_LEVEL_ERROR, "alloc codec failed");
        return false;
    }
    if (avcodec_parameters_to_context(codec_context_, parameters) < 0) {
        ZLOG(log_, LOG_LEVEL_ERROR, "avcodec_parameters_to_context failed");
        return false;
    }
    return true;
}

// A pass sends at most one packet and then asks for one frame. A codec holding more frames than
// that refuses a later packet, and the passes with again set take the surplus without sending. The
// same path empties the codec while drain is set.
bool SingleThreadDecoderComponent::unpack_frame_pass() {
    LoopState &state = *loop_;
    Step step = STEP_RECEIVE;
    if (!state.again && !state.drain) {
        PacketWrapper *packet = take_packet(state);
        // No packet is not the end of the stream: the read was interrupted, a replay ran out or
        // there is no reader. Returning true keeps the task alive for another pass.
        if (!packet)
            return true;
        state.packet = packet;
        step = send_packet(state);
    }
    // The packet is not given back on this path or the next one; on_task_end() does it.
    if (step == STEP_END)
        return false;
    if (step == STEP_RECEIVE && !receive_frame(state))
        return false;
    // A step that keeps the packet (held, parked or left to a replay) has already nulled
    // state.packet, so whatever is still here is finished with.
    if (state.packet && !state.replayed)
        give_back(state.packet);
    state.packet = nullptr;
    return !runner_.stop_requested();
}

// Returns the packets an early end left in LoopState. A packet parked by a failed open is
// deliberately not among them: it waits in parked_packet_ for the next run or for stop().
void SingleThreadDecoderComponent::on_task_end() {
    LoopState &state = *loop_;
    if (state.packet && !state.replayed)
        give_back(state.packet);
    state.packet = nullptr;
    if (state.held && !state.held_replayed)
        give_back(state.held);
    state.held = nullptr;
    on_finish_decode_loop();
    ZLOG(log_, LOG_LEVEL_INFO, "unpack_frame_loop thread over media_type=%d", stream_info_->get_media_type());
}

// The order of sources keeps decoding order: a refused packet first, then a replay, then the
// parked packet, and only then the queue. A held packet returns before the report at the end
// because it was reported when first taken.
PacketWrapper *SingleThreadDecoderComponent::take_packet(LoopState &state) {
    if (state.held) {
        PacketWrapper *packet = state.held;
        state.replayed = state.held_replayed;
        state.held = nullptr;
        return packet;
    }
    if (state.replay_mode) {
        PacketWrapper *packet = next_replay_packet();
        // The null that ends a replay makes this pass idle; the next one reads the queue again.
        state.replay_mode = packet != nullptr;
        state.replayed = true;
        return packet;
    }
    state.replayed = false;
    PacketWrapper *packet = nullptr;
    if (parked_packet_) {
        packet = parked_packet_;
        parked_packet_ = nullptr;
    } else if (packet_reader_) {
        packet = packet_reader_->read(0, runner_.hold_flag());
    } else {
        // No queue for this stream: nothing to decode until stopped.
        runner_.park();
    }
    if (packet && packet->wrapper_flag() == WRAPPER_FLAG_DATA)
        report_packet_taken(packet);
    return packet;
}

// Returns true only after codec_parameters_ holds the packet's parameters, because send_packet()
// passes that member to reset_decoder_context(). A video stream going from 1280x720 to 1920x1080
// with the same codec id counts as a change.
bool SingleThreadDecoderComponent::is_need_reset_decoder_context(PacketWrapper *packet) {
    if (packet->wrapper_flag() != WRAPPER_FLAG_DATA)
        return false;
    AVCodecParameters *incoming = packet->codec_parameters();
    if (!incoming) {
        ZLOG(log_, LOG_LEVEL_ERROR, "codec paramters codec is null!");
        return false;
    }
    // The test for a missing codec comes first since the comparisons after it read
    // codec_parameters_, which is null until the first data packet.
    bool differs = false;
    // No context (never opened, or freed by stop): the next data packet opens one.
    if (!codec_parameters_ || !codec_context_ || !avcodec_is_open(codec_context_)) {
        differs = true;
    } else if (incoming->codec_type != codec_parameters_->codec_type) {
        ZLOG(log_, LOG_LEVEL_ERROR, "codec paramters codec type is not match!");
        return false;
    } else if (incoming->codec_type == AVMEDIA_TYPE_AUDIO) {
        differs = incoming->codec_id != codec_parameters_->codec_id ||
                  incoming->sample_rate != codec_parameters_->sample_rate ||
                  incoming->format != codec_parameters_->format ||
                  av_channel_layout_compare(&incoming->ch_layout, &codec_parameters_->ch_layout) != 0;
    } else if (incoming->codec_type == AVMEDIA_TYPE_VIDEO) {
        // Extradata is compared by content, so new headers of the same length still reopen the
        // codec. The sizes are compared first, which lets memcmp read the same length from both
        // sides.
        differs = incoming->codec_id != codec_parameters_->codec_id || incoming->width != codec_parameters_->width ||
                  incoming->height != codec_parameters_->height || incoming->format != codec_parameters_->format ||
                  incoming->extradata_size != codec_parameters_->extradata_size ||
                  (incoming->extradata_size > 0 &&
                   std::memcmp(incoming->extradata, codec_parameters_->extradata, incoming->extradata_size) != 0);
    } else {
        ZLOG(log_, LOG_LEVEL_ERROR, "codec paramters codec type is not video or audio!");
        return false;
    }
    if (!differs)
        return false;
    if (!codec_parameters_)
        codec_parameters_ = avcodec_parameters_alloc();
    if (!codec_parameters_ || avcodec_parameters_copy(codec_parameters_, incoming) < 0)
        return false;
    return true;
}

// The order of checks matters: a codec change is handled before the serial moves on, then start
// markers, old serials and a pending switch are sorted out, and only what remains reaches the
// codec.
SingleThreadDecoderComponent::Step SingleThreadDecoderComponent::send_packet(LoopState &state) {
    PacketWrapper *packet = state.packet;
    bool reopen = is_need_reset_decoder_context(packet);
    // The pictures still inside the old codec belong before this packet.
    if (reopen && !drain_open_codec(state))
        return STEP_END;
    if (reopen && !reset_decoder_context(codec_parameters_)) {
        // Decoded again first when the task next runs.
        if (!state.replayed)
            parked_packet_ = packet;
        // Nulled so that on_task_end() does not return a packet that is now parked; the local
        // pointer still serves the marker below.
        state.packet = nullptr;
        report_open_error();
        // A child's owner may open another decoder for the parked packet;
        // on its own the stream ends here, and its successors must hear it.
        if (notify_directly_)
            send_marker(WRAPPER_FLAG_END, packet);
        return STEP_END;
    }
    // Set only after the old codec is drained, because decoded frames are stamped with
    // current_serial_ and the drained ones belong to the earlier packets.
    current_serial_ = packet->serial();
    JointWrapperFlag flag = packet->wrapper_flag();
    // A start marker goes straight to the output and never enters the codec.
    if (flag == WRAPPER_FLAG_START)
        return send_marker(WRAPPER_FLAG_START, packet) ? STEP_NEXT_PASS : STEP_END;
    if (seek_.is_old_serial(packet->serial()))
        return STEP_NEXT_PASS;
    if (state.switch_drop) {
        // With target 3, packets of quality serial 2 are skipped and the first with 3 or more
        // clears the target. switch_drop itself stays set until that packet is accepted, so frames
        // taken after an EAGAIN in between do not start another switch.
        if (packet->quality_serial() < state.target_quality_serial)
            return STEP_NEXT_PASS;
        state.target_quality_serial = -1;
        state.target_position = -1;
    }
    if (!codec_context_) {
        // Nothing was ever opened: an end still reaches the readers; data
        // without parameters cannot be decoded.
        if (flag == WRAPPER_FLAG_END)
            return send_marker(WRAPPER_FLAG_END, packet) ? STEP_NEXT_PASS : STEP_END;
        return STEP_NEXT_PASS;
    }
    if (state.last_serial != -1 && state.last_serial != packet->serial()) {
        // A new serial is a jump in the stream, so pictures and references from before it are
        // discarded. The flush also makes a codec that was drained to its end accept packets
        // again.
        avcodec_flush_buffers(codec_context_);
        // Frames without timestamps now count from the seek position instead of the last frame
        // before the jump.
        last_position_ = -1;
    }
    bool end = flag == WRAPPER_FLAG_END;
    // A marker carries no timing: the frames drained after it keep the
    // time base, start time and frame rate of the data before it.
    if (!end)
        current_avg_fps_ = packet->avg_fps();
    state.drain = end;
    if (skip_strategy_)
        skip_strategy_->apply_quality(codec_context_);
    before_send_packet(packet, state.replayed);
    // A null packet tells the codec that no more input follows, so it releases the pictures it was
    // still holding.
    int result = avcodec_send_packet(codec_context_, end ? nullptr : packet->packet());
    state.last_serial = packet->serial();
    state.last_quality = packet->quality();
    state.last_quality_serial = packet->quality_serial();
    if (!end) {
        state.last_time_base = *packet->time_base();
        state.last_start_time = packet->start_time();
        state.last_rotation = packet->rotation();
        state.last_packet_position = packet->position();
    }
    state.again = false;
    if (result == 0 || end) {
        // The first packet of the target quality or newer is in, which completes the switch;
        // apply_switch_rule() may now look at the next request.
        state.switch_drop = false;
        return STEP_RECEIVE;
    }
    return handle_send_error(state, result);
}

SingleThreadDecoderComponent::Step SingleThreadDecoderComponent::handle_send_error(LoopState &state, int result) {
    int media_type = stream_info_->get_media_type();
    // EAGAIN is no failure: the codec's output must be taken first. Say packet 5 is refused: it
    // moves to held, the next pass only receives and clears again, and the pass after that sends
    // packet 5 once more.
    if (result == AVERROR(EAGAIN)) {
        state.held = state.packet;
        state.held_replayed = state.replayed;
        state.packet = nullptr;
        state.again = true;
        return STEP_NEXT_PASS;
    }
    if (result == AVERROR_EOF || result == AVERROR(EINVAL) || result == AVERROR(ENOMEM)) {
        if (result == AVERROR(EINVAL))
            ZLOG(log_, LOG_LEVEL_INFO,
                 "[Kelto]MediaDecoder::unpack_frame_loop avcodec_send_packet return error code = AVERROR(EINVAL)  "
                 "media_type=%d\n",
                 media_type);
        else if (result == AVERROR(ENOMEM))
            ZLOG(log_, LOG_LEVEL_INFO,
                 "unpack_frame_loop avcodec_send_packet return error code = AVERROR(ENOMEM)  media_type=%d\n",
                 media_type);
        return fail_task(state, result);
    }
    // Damaged data: the packet is dropped, the codec goes on with the next one.
    bool damaged = result == AVERROR_INVALIDDATA || result == AVERROR_PATCHWELCOME;
    // Damaged data is settled here without asking the subclass, which judges only the remaining
    // errors.
    int action = damaged ? SEND_ERROR_DROP_AND_GO_ON : check_send_packet_return_value(result);
    switch (action) {
    case SEND_ERROR_DROP_AND_END:
        return fail_task(state, result);
    // The following passes take their packets from next_replay_packet() until it returns null,
    // ahead of the queue.
    case SEND_ERROR_REPLAY:
        report_error(NOTIFY_DECODE_SEND_PACKET_ERROR, result);
        begin_replay_packets();
        state.replay_mode = true;
        // Kept by the subclass for its replay.
        state.packet = nullptr;
        return STEP_NEXT_PASS;
    // Unlike EAGAIN, again stays false, so the next pass sends the same packet without receiving
    // first. Tries are not counted here; the subclass decides when to answer differently.
    case SEND_ERROR_SEND_AGAIN:
        report_error(NOTIFY_DECODE_SEND_PACKET_ERROR, result);
        state.held = state.packet;
        state.held_replayed = state.replayed;
        state.packet = nullptr;
        return STEP_NEXT_PASS;
    default:
        return note_failure(state, NOTIFY_DECODE_SEND_PACKET_ERROR, result, "avcodec_send_packet")
                   ? STEP_NEXT_PASS
                   : fail_task(state, result);
    }
}

// Every failure counts towards the run, even when the throttle keeps it out of the log.
bool SingleThreadDecoderComponent::note_failure(LoopState &state, NotifyType code, int result, const char *what) {
    // A pass that only receives has no packet, so the position of the last data packet sent is
    // used.
    bool go_on = state.failures.fail(state.packet ? state.packet->position() : state.last_packet_position);
    if (error_throttle_.due(av_gettime_relative())) {
        ZLOG(log_, LOG_LEVEL_ERROR, "unpack_frame_loop %s error=%d media_type=%d (%d more since the last report)",
             what, result, stream_info_->get_media_type(), error_throttle_.take_held_back());
        // A dropped frame is only logged, because NOTIFY_DECODE_RECEIVE_FRAME_ERROR is the code
        // fail_task() uses for decoding that cannot go on.
        if (code == NOTIFY_DECODE_SEND_PACKET_ERROR)
            report_error(code, result);
    }
    return go_on;
}

SingleThreadDecoderComponent::Step SingleThreadDecoderComponent::fail_task(LoopState &state, int result) {
    ZLOG(log_, LOG_LEVEL_ERROR, "unpack_frame_loop decoding cannot go on error=%d failures=%d media_type=%d", result,
         state.failures.failures(), stream_info_->get_media_type());
    report_error(NOTIFY_DECODE_RECEIVE_FRAME_ERROR, result);
    // Null means the task is being stopped, and then no marker is sent.
    if (FrameWrapper *marker = acquire_frame()) {
        fill_end_marker(state, marker);
        output_->send(marker);
    }
    return STEP_END;
}

// The wrapper is acquired before the codec is asked, so each path below must either send it or
// recycle it; one that did neither would lose it from the pool.
bool SingleThreadDecoderComponent::receive_frame(LoopState &state) {
    FrameWrapper *wrapper = acquire_frame();
    if (!wrapper)
        return false;
    int result = avcodec_receive_frame(codec_context_, wrapper->frame());
    // After a damaged frame again stays set, so the codec is asked for another frame before it
    // gets more input.
    if (result != AVERROR_INVALIDDATA)
        state.again = false;
    if (result == 0) {
        state.failures.succeed();
        queue_decoded_frame(state, wrapper);
        return true;
    }
    if (result == AVERROR(EAGAIN)) {
        output_->recycle(wrapper);
        // Draining, a codec may still be waiting for its last pictures: a
        // short pause, not a spin.
        if (state.drain)
            runner_.sleep_for(std::chrono::milliseconds(kDrainPauseMs));
        return true;
    }
    // The wrapper that received no picture becomes the end marker, so it is not recycled.
    if (result == AVERROR_EOF) {
        end_of_stream(state, wrapper);
        return true;
    }
    // Given back before fail_task(), which acquires a wrapper of its own for the end marker.
    output_->recycle(wrapper);
    if (result == AVERROR(EINVAL)) {
        ZLOG(log_, LOG_LEVEL_ERROR,
             "[Kelto]MediaDecoder::unpack_frame_loop avcodec_receive_frame return error code = AVERROR(EINVAL)  "
             "media_type=%d",
             stream_info_->get_media_type());
        fail_task(state, result);
        return false;
    }
    // A damaged frame is dropped; decoding goes on unless the codec keeps failing.
    if (note_failure(state, NOTIFY_DECODE_RECEIVE_FRAME_ERROR, result, "avcodec_receive_frame"))
        return true;
    fail_task(state, result);
    return false;
}

// The frame is filled first because the checks need its serial and position. Stale frames go
// before the switch rule, so a frame nobody will see cannot trigger a switch. The frame that does
// trigger one is still queued.
void SingleThreadDecoderComponent::queue_decoded_frame(LoopState &state, FrameWrapper *wrapper) {
    fill_decode_wrapper_data(wrapper, &state.last_time_base, state.last_start_time, state.last_quality,
                             state.last_quality_serial, state.last_rotation);
    if (seek_.is_stale(wrapper->serial(), wrapper->position())) {
        output_->recycle(wrapper);
        return;
    }
    apply_switch_rule(state, wrapper);
    if (!before_send(wrapper)) {
        output_->recycle(wrapper);
        return;
    }
    output_->send(wrapper);
    report_frame_queued(wrapper);
}

// Empties the old codec when the stream changes format, without an end marker since the stream
// goes on. LoopState still describes the earlier packets here, so the last 720p pictures keep
// their own time base and quality when a 1080p packet arrives. A last_serial of -1 means nothing
// was sent in this run.
bool SingleThreadDecoderComponent::drain_open_codec(LoopState &state) {
    if (!codec_context_ || !avcodec_is_open(codec_context_) || state.last_serial == -1)
        return true;
    avcodec_send_packet(codec_context_, nullptr);
    for (;;) {
        FrameWrapper *wrapper = acquire_frame();
        if (!wrapper)
            return false;
        // Any result but a frame ends the drain, because the caller replaces this codec next.
        if (avcodec_receive_frame(codec_context_, wrapper->frame()) != 0) {
            output_->recycle(wrapper);
            return true;
        }
        queue_decoded_frame(state, wrapper);
    }
}

// Used when a marker does not pass through the codec: a start, an end before any codec was opened,
// or a failed open. Its values come from the packet, while fill_end_marker() takes them from
// LoopState.
bool SingleThreadDecoderComponent::send_marker(JointWrapperFlag flag, PacketWrapper *packet) {
    FrameWrapper *marker = acquire_frame();
    if (!marker)
        return false;
    marker->set_serial(packet->serial());
    marker->set_wrapper_flag(flag);
    marker->set_avg_fps(0);
    marker->set_rotation(packet->rotation());
    marker->set_start_time(packet->start_time());
    marker->set_quality_serial(packet->quality_serial());
    marker->set_quality(packet->quality());
    marker->set_position(-1);
    output_->send(marker);
    // The end of the current seek's data: nothing to read until the next seek.
    if (flag == WRAPPER_FLAG_END && current_serial_ == seek_.serial())
        runner_.park();
    return true;
}

// Works without a packet, since the one that led here may already be back in its pool; the serial
// is that of the last packet handled.
void SingleThreadDecoderComponent::fill_end_marker(const LoopState &state, FrameWrapper *marker) {
    marker->set_serial(current_serial_);
    marker->set_wrapper_flag(WRAPPER_FLAG_END);
    marker->set_avg_fps(0);
    marker->set_position(-1);
    marker->set_quality_serial(state.last_quality_serial);
    marker->set_quality(state.last_quality);
    marker->set_start_time(state.last_start_time);
    marker->set_rotation(state.last_rotation);
}

void SingleThreadDecoderComponent::end_of_stream(LoopState &state, FrameWrapper *marker) {
    fill_end_marker(state, marker);
    output_->send(marker);
    ZLOG(log_, LOG_LEVEL_DEBUG,
         "[Kelto]MediaDecoder::unpack_frame_loop avcodec_receive_frame return error code = AVERROR_EOF  "
         "media_type=%d",
         stream_info_->get_media_type());
    // The codec ran dry: the next pass takes packets again, after the next
    // seek when this was the current seek's end.
    state.drain = false;
    // The end of an older serial does not park the task, as the data of the newer seek still has
    // to be read.
    if (current_serial_ == seek_.serial())
        runner_.park();
}

// Given a request for position 5000 and quality serial 3, frames of serial 2 at 4960 pass
// unchanged. The one at 5000 sets switch_drop, and send_packet() then skips packets of serial 2
// until serial 3 arrives.
void SingleThreadDecoderComponent::apply_switch_rule(LoopState &state, FrameWrapper *wrapper) {
    if (state.switch_drop)
        return;
    // A new request is taken only when no target is pending, so switches do not overlap.
    if (state.target_quality_serial == -1) {
        std::lock_guard<std::mutex> lock(switch_mutex_);
        if (switch_requests_.empty())
            return;
        state.target_quality_serial = switch_requests_.front().quality_serial;
        state.target_position = switch_requests_.front().position;
        switch_requests_.pop_front();
    }
    if (wrapper->quality_serial() >= state.target_quality_serial) {
        state.switch_drop = false;
    } else if (state.target_position == -1 || wrapper->position() >= state.target_position) {
        ZLOG(log_, LOG_LEVEL_INFO,
             "decode switch real position wrapper find quality find mediatype=%d quality-serial=%d quality=%d "
             "position=%ld",
             stream_info_->get_media_type(), wrapper->quality_serial(), wrapper->quality(), wrapper->position());
        state.switch_drop = true;
    } else {
        state.switch_drop = false;
    }
}

// A wake-up that is not a stop may return null, and then the wait starts again; callers can
// therefore read null as stopped.
SingleThreadDecoderComponent::FrameWrapper *SingleThreadDecoderComponent::acquire_frame() {
    while (!runner_.stop_requested()) {
        FrameWrapper *wrapper = output_->acquire(0, runner_.stop_flag());
        if (!wrapper)
            continue;
        // A wrapper handed over while the stop came in is returned, so nothing more is queued for
        // this run.
        if (runner_.stop_requested()) {
            output_->recycle(wrapper);
            break;
        }
        return wrapper;
    }
    return nullptr;
}

void SingleThreadDecoderComponent::give_back(PacketWrapper *packet) {
    if (packet_reader_)
        packet_reader_->recycle(packet);
}

void SingleThreadDecoderComponent::fill_decode_wrapper_data(FrameWrapper *wrapper, AVRational *time_base,
                                                            long start_time_ms, int quality, int quality_serial,
                                                            float rotation) {
    wrapper->set_serial(current_serial_);
    wrapper->set_wrapper_flag(WRAPPER_FLAG_DATA);
    wrapper->set_avg_fps(current_avg_fps_);
    wrapper->set_quality_serial(quality_serial);
    wrapper->set_quality(quality);
    wrapper->set_rotation(rotation);
    wrapper->set_start_time(start_time_ms);
    wrapper->set_position(frame_position(wrapper->frame(), time_base));
    if (wrapper->take_sei_data())
        ZLOG(log_, LOG_LEVEL_INFO, "have sei data");
}

// Returns milliseconds, or -1 when no position can be worked out.
long SingleThreadDecoderComponent::frame_position(AVFrame *frame, const AVRational *time_base) {
    if (!frame || !time_base || time_base->den == 0)
        return -1;
    // A time base of 1/1000 gives 1 ms per tick, so a duration of 40 ticks is 40 ms.
    double ms_per_tick = static_cast<double>(time_base->num) / static_cast<double>(time_base->den) * 1000.0;
    int64_t timestamp = frame->pts != AV_NOPTS_VALUE ? frame->pts : frame->best_effort_timestamp;
    if (timestamp != AV_NOPTS_VALUE) {
        // Exact: a timestamp from a damaged container must not overflow.
        long position = PacketWrapper::to_position_ms(timestamp, *time_base);
        // Remembered so that a later frame without a timestamp continues from here: after 4000 at
        // 25 fps it gets 4040.
        last_position_ = static_cast<double>(position);
        return position;
    }
    // No timestamp at all (raw streams): one frame after the last, the first
    // one where decoding started.
    double interval = frame->duration > 0 ? ms_per_tick * static_cast<double>(frame->duration)
                      : current_avg_fps_ > 0 ? 1000.0 / current_avg_fps_
                                             : 0.0;
    if (interval <= 0)
        return -1;
    // After a seek to 5000 at 25 fps, frames without timestamps get 5000, 5040 and 5080. The sum
    // is kept as a double: at 30 fps each step is 33.33 ms, and cutting it to whole milliseconds
    // every time would let the positions fall behind.
    last_position_ = last_position_ >= 0 ? last_position_ + interval : static_cast<double>(seek_.get().position_ms);
    return static_cast<long>(last_position_);
}

void SingleThreadDecoderComponent::report_packet_taken(PacketWrapper *packet) {
    int node_count = packet_reader_ ? packet_reader_->node_size() : 0;
    if (!notify_directly_) {
        if (child_listener_)
            child_listener_->on_decode_cache_size_decrease(decoder_type(), node_count, packet->bytes(),
                                                           packet->serial(), packet->quality_serial());
        return;
    }
    long start = packet_reader_ ? packet_reader_->start_position() : 0;
    long end = packet_reader_ ? packet_reader_->end_position() : 0;
    // The 6 is the number of values that follow it; change both together, here and in the other
    // reports.
    notify_->notify_listeners(stream_info_->get_user_type(), stream_info_->get_url_type(),
                              stream_info_->get_quality(), stream_info_->get_stream_id(),
                              stream_info_->get_stream_index(), stream_info_->get_media_type(),
                              NOTIFY_INPUT_CACHE_DECREASE, 6, node_count, packet->bytes(), start, end,
                              packet->serial(), packet->quality_serial());
}

// Without notify_directly a queued frame is not reported at all, not even to the child listener.
void SingleThreadDecoderComponent::report_frame_queued(FrameWrapper *wrapper) {
    if (!notify_directly_)
        return;
    notify_->notify_listeners(stream_info_->get_user_type(), stream_info_->get_url_type(),
                              stream_info_->get_quality(), stream_info_->get_stream_id(),
                              stream_info_->get_stream_index(), stream_info_->get_media_type(),
                              NOTIFY_DECODE_CACHE_INCREASE, 6, output_->node_size(), 0L, output_->start_position(),
                              output_->end_position(), wrapper->serial(), wrapper->quality_serial());
}

void SingleThreadDecoderComponent::report_error(NotifyType code, int result) {
    if (!notify_directly_)
        return;
    notify_->notify_listeners(stream_info_->get_user_type(), stream_info_->get_url_type(),
                              stream_info_->get_quality(), stream_info_->get_stream_id(),
                              stream_info_->get_stream_index(), stream_info_->get_media_type(), code, 2,
                              decoder_type(), result);
}

// Unlike report_error(), this also reaches the child listener, whose owner may choose another
// decoder.
void SingleThreadDecoderComponent::report_open_error() {
    if (!notify_directly_) {
        if (child_listener_)
            child_listener_->on_open_codec_error(decoder_type());
        return;
    }
    notify_->notify_listeners(stream_info_->get_user_type(), stream_info_->get_url_type(),
                              stream_info_->get_quality(), stream_info_->get_stream_id(),
                              stream_info_->get_stream_index(), stream_info_->get_media_type(),
                              NOTIFY_DECODE_OPEN_CODEC_ERROR, 1, decoder_type());
}

}  // namespace ZMedia
