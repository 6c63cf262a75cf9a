/*
 * Input bytes go from push_input() through queued_ to the decode thread, whose frames wait in
 * decoded_ for a free output slot. The callback thread turns posted events into user callbacks,
 * and render_output() or free_output() gives a slot back. One mutex guards the state, queues and
 * owners, and one condition variable wakes both threads and whoever waits for them to go quiet.
 * The lock is dropped while decoding and during callbacks, so a callback can push inputs and
 * return outputs. The setup order is register_callback(), configure(), prepare(), start().
 */
#include "decoder.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "native_image/image_window.h"
#include "format.h"
#include "registry.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

using ZMedia::standin::vdec::Registry;

namespace {

const char *software_decoder_name(AVCodecID id) { return id == AV_CODEC_ID_HEVC ? "hevc" : "h264"; }

// Rounds up to a multiple of 16: 1080 becomes 1095 & ~15 = 1088, while 1920 stays 1920.
int align16(int value) { return (value + 15) & ~15; }

}  // namespace

OH_AVCodec::OH_AVCodec(AVCodecID codec_id)
    : codec_id_(codec_id), settings_(Registry::instance().settings()) {
    const AVCodec *codec = avcodec_find_decoder_by_name(software_decoder_name(codec_id));
    if (!codec)
        return;
    context_ = avcodec_alloc_context3(codec);
    parser_ = av_parser_init(codec_id);
    packet_ = av_packet_alloc();
    if (!context_ || !parser_ || !packet_ || avcodec_open2(context_, codec, nullptr) < 0) {
        // A null context is what valid() reports as failure. The parser and packet, if allocated,
        // are left to the destructor, and no thread has been started yet.
        avcodec_free_context(&context_);
        return;
    }
    inputs_.resize(settings_.input_buffers);
    // Each buffer points into its own byte vector, and callbacks hand out pointers to the buffers.
    // Neither the pools nor the byte vectors may be resized after this.
    for (Input &input : inputs_) {
        input.bytes.resize(settings_.input_capacity);
        input.buffer.addr = input.bytes.data();
        input.buffer.capacity = settings_.input_capacity;
    }
    outputs_.resize(settings_.output_slots);
    // The threads start last because they use the context and both pools at once.
    decode_thread_ = std::thread([this] { decode_loop(); });
    callback_thread_ = std::thread([this] { callback_loop(); });
}

OH_AVCodec::~OH_AVCodec() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        changed_.notify_all();
    }
    // Both threads must end before anything is freed, since they use the frames, parser and
    // context without the lock at times. After a failed construction the threads were never
    // started and are not joinable.
    if (decode_thread_.joinable())
        decode_thread_.join();
    if (callback_thread_.joinable())
        callback_thread_.join();
    drop_pending();
    for (Output &output : outputs_)
        av_frame_free(&output.frame);
    av_parser_close(parser_);
    av_packet_free(&packet_);
    avcodec_free_context(&context_);
}

OH_AVErrCode OH_AVCodec::register_callback(const OH_AVCodecCallback &callback, void *user_data) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Callbacks can be set only before configure(). The callback thread can therefore read
    // callback_ and user_data_ without the lock, as events first appear after start().
    if (state_ != State::CREATED)
        return AV_ERR_INVALID_STATE;
    callback_ = callback;
    user_data_ = user_data;
    has_callback_ = true;
    return AV_ERR_OK;
}

OH_AVErrCode OH_AVCodec::configure() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ != State::CREATED)
        return AV_ERR_INVALID_STATE;
    state_ = State::CONFIGURED;
    return AV_ERR_OK;
}

OH_AVErrCode OH_AVCodec::set_surface(OHNativeWindow *window) {
    if (!ZMedia::standin::vdec::is_image_window(window))
        return AV_ERR_INVALID_VAL;
    std::lock_guard<std::mutex> lock(mutex_);
    // The surface can no longer change once start() has been called, because no later state leads
    // back to these two.
    if (state_ != State::CONFIGURED && state_ != State::PREPARED)
        return AV_ERR_INVALID_STATE;
    surface_ = window;
    return AV_ERR_OK;
}

OH_AVErrCode OH_AVCodec::prepare() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ != State::CONFIGURED || !has_callback_)
        return AV_ERR_INVALID_STATE;
    state_ = State::PREPARED;
    return AV_ERR_OK;
}

OH_AVErrCode OH_AVCodec::start() {
    std::lock_guard<std::mutex> lock(mutex_);
    // In each of these states the inputs all belong to the codec, so offering the whole pool
    // cannot hand out a buffer twice. A failed codec has to go through stop() first.
    if (state_ != State::PREPARED && state_ != State::FLUSHED && state_ != State::STOPPED)
        return AV_ERR_INVALID_STATE;
    state_ = State::RUNNING;
    offer_all_inputs();
    changed_.notify_all();
    return AV_ERR_OK;
}

OH_AVErrCode OH_AVCodec::stop() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (state_ != State::RUNNING && state_ != State::FLUSHED && state_ != State::FAILED)
        return AV_ERR_INVALID_STATE;
    // The reset touches the parser, context and frames that the decode thread uses without the
    // lock, so that thread has to be idle first. flush() relies on the same order.
    wait_quiet(lock);
    reset_decoding();
    state_ = State::STOPPED;
    return AV_ERR_OK;
}

OH_AVErrCode OH_AVCodec::flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (state_ != State::RUNNING && state_ != State::FLUSHED)
        return AV_ERR_INVALID_STATE;
    wait_quiet(lock);
    reset_decoding();
    state_ = State::FLUSHED;
    return AV_ERR_OK;
}

// No decoding step and no callback runs once this returns; nothing queued
// before it is delivered afterwards.
void OH_AVCodec::wait_quiet(std::unique_lock<std::mutex> &lock) {
    // Raising the generation makes events already queued stale, so callback_loop() skips them even
    // while this call is still waiting.
    ++generation_;
    changed_.wait(lock, [this] { return !working_ && !delivering_; });
}

void OH_AVCodec::reset_decoding() {
    events_.clear();
    withheld_.clear();
    queued_.clear();
    drop_pending();
    eos_pending_ = false;
    // Every buffer returns to the codec, including those the user still holds. An index kept from
    // before is then rejected until it is offered again.
    for (Input &input : inputs_)
        input.owner = Owner::OS;
    for (Output &output : outputs_) {
        av_frame_free(&output.frame);
        output.owner = Owner::OS;
    }
    codec_data_.clear();
    // Besides dropping reference pictures, this takes the context out of the drained state an end
    // of stream leaves it in; without it no further packets would be accepted.
    avcodec_flush_buffers(context_);
    // The parser may hold the start of an unfinished access unit, so it is replaced to keep old
    // bytes out of the next stream.
    av_parser_close(parser_);
    parser_ = av_parser_init(codec_id_);
}

void OH_AVCodec::drop_pending() {
    for (AVFrame *frame : decoded_)
        av_frame_free(&frame);
    decoded_.clear();
}

void OH_AVCodec::offer_all_inputs() {
    for (uint32_t i = 0; i < inputs_.size(); ++i) {
        inputs_[i].owner = Owner::USER;
        post(Event{Event::Kind::NEED_INPUT, i, 0, {}, 0});
    }
}

void OH_AVCodec::post(Event event) {
    // The stamp overrides whatever the caller put in the event. If flush() raises the generation
    // from 3 to 4, an event stamped 3 is discarded instead of delivered.
    event.generation = generation_;
    events_.push_back(event);
    changed_.notify_all();
}

void OH_AVCodec::wake_callbacks() {
    // callback_loop() holds this lock from its check of the registry until it waits. Taking it
    // here keeps the notification from falling between the two and being lost.
    std::lock_guard<std::mutex> lock(mutex_);
    changed_.notify_all();
}

int OH_AVCodec::outputs_held() {
    std::lock_guard<std::mutex> lock(mutex_);
    int held = 0;
    for (const Output &output : outputs_)
        held += output.owner == Owner::USER;
    return held;
}

OH_AVErrCode OH_AVCodec::push_input(uint32_t index) {
    int32_t error = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (state_ != State::RUNNING)
            return AV_ERR_INVALID_STATE;
        if (index >= inputs_.size() || inputs_[index].owner != Owner::USER)
            error = AV_ERR_INVALID_VAL;
    }
    if (error) {
        // The rejection is counted with the codec's lock released.
        Registry::instance().count_rejected();
        return AV_ERR_INVALID_VAL;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The lock was released in between, so a stop, a flush or another push of the same index
        // may have come first; state and owner are checked again.
        if (state_ != State::RUNNING || inputs_[index].owner != Owner::USER)
            return AV_ERR_INVALID_STATE;
        const OH_AVCodecBufferAttr &attr = inputs_[index].buffer.attr;
        // The payload must lie inside the buffer: with capacity 1000, offset 200 and size 800
        // pass, but size 801 does not. A refused buffer stays with the user, who can correct it
        // and push again.
        if (attr.size < 0 || attr.offset < 0 || attr.offset + attr.size > inputs_[index].buffer.capacity)
            return AV_ERR_INVALID_VAL;
        inputs_[index].owner = Owner::QUEUED;
        queued_.push_back(index);
        changed_.notify_all();
    }
    // The input is already queued here, so the call still succeeds and the failure reaches the
    // user through onError. The FAILED state keeps the decode thread from taking further inputs.
    if (Registry::instance().input_pushed(&error)) {
        std::lock_guard<std::mutex> lock(mutex_);
        state_ = State::FAILED;
        post(Event{Event::Kind::ERROR, 0, error, {}, 0});
    }
    return AV_ERR_OK;
}

OH_AVErrCode OH_AVCodec::take_output(uint32_t index, AVFrame **frame) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (index >= outputs_.size() || outputs_[index].owner != Owner::USER)
        return AV_ERR_INVALID_VAL;
    *frame = outputs_[index].frame;
    // Ownership of the frame moves to the caller, which must free it. Clearing the pointer stops
    // the slot from freeing it again, and the notification wakes a decode thread that is waiting
    // for a slot.
    outputs_[index].frame = nullptr;
    outputs_[index].owner = Owner::OS;
    changed_.notify_all();
    return AV_ERR_OK;
}

OH_AVErrCode OH_AVCodec::render_output(uint32_t index) {
    AVFrame *frame = nullptr;
    OHNativeWindow *surface;
    if (take_output(index, &frame) != AV_ERR_OK) {
        Registry::instance().count_rejected();
        return AV_ERR_INVALID_VAL;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        surface = surface_;
    }
    Registry::instance().count_render();
    // The frame is null for the end marker, and there may be no surface. Both cases count as a
    // render and return success without posting a picture.
    if (frame && surface)
        ZMedia::standin::vdec::post_to_window(surface, ZMedia::standin::vdec::to_picture(frame));
    av_frame_free(&frame);
    return AV_ERR_OK;
}

OH_AVErrCode OH_AVCodec::free_output(uint32_t index) {
    AVFrame *frame = nullptr;
    if (take_output(index, &frame) != AV_ERR_OK) {
        Registry::instance().count_rejected();
        return AV_ERR_INVALID_VAL;
    }
    Registry::instance().count_free();
    av_frame_free(&frame);
    return AV_ERR_OK;
}

int OH_AVCodec::free_slot() const {
    for (size_t i = 0; i < outputs_.size(); ++i)
        if (outputs_[i].owner == Owner::OS)
            return static_cast<int>(i);
    return -1;
}

// Hands the next decoded picture (or the end marker) to a free slot.
bool OH_AVCodec::emit_output() {
    const int slot = free_slot();
    // With no free slot the picture stays in decoded_ and the end marker stays pending, so nothing
    // is lost and decode_loop() tries again after a wake-up.
    if (slot < 0)
        return false;
    Output &output = outputs_[slot];
    if (!decoded_.empty()) {
        AVFrame *frame = decoded_.front();
        decoded_.pop_front();
        Geometry geometry;
        geometry.width = align16(frame->width);
        geometry.height = align16(frame->height);
        geometry.stride = frame->linesize[0];
        geometry.slice_height = geometry.height;
        geometry.primaries = frame->color_primaries;
        geometry.transfer = frame->color_trc;
        geometry.matrix = frame->colorspace;
        geometry.range = frame->color_range == AVCOL_RANGE_JPEG || frame->format == AV_PIX_FMT_YUVJ420P
                             ? OH_COLOR_RANGE_FULL
                             : OH_COLOR_RANGE_LIMITED;
        // The first picture and each change of visible size are announced. The event is posted
        // before NEW_OUTPUT, so the user learns the new layout before receiving the picture. Flush
        // and stop keep the remembered size, so continuing at the same size brings no new
        // announcement.
        if (!announced_ || frame->width != geometry_.width || frame->height != geometry_.height) {
            announced_ = true;
            geometry_.width = frame->width;
            geometry_.height = frame->height;
            // The visible size as a crop of the aligned picture.
            Event event{Event::Kind::STREAM_CHANGED, 0, 0, {}, 0};
            event.geometry = geometry;
            event.geometry.visible_width = frame->width;
            event.geometry.visible_height = frame->height;
            post(event);
        }
        output.frame = frame;
        // A missing timestamp is reported as 0. The size is that of a 4:2:0 picture at its visible
        // dimensions: 1920 x 1080 gives 3110400 bytes.
        output.buffer.attr = {frame->pts == AV_NOPTS_VALUE ? 0 : frame->pts,
                              frame->width * frame->height * 3 / 2, 0, AVCODEC_BUFFER_FLAGS_NONE};
    } else {
        // Reached only with decoded_ empty, so the end marker follows the last picture. It takes
        // up a slot without a frame and must be given back like any other output.
        eos_pending_ = false;
        output.buffer.attr = {0, 0, 0, AVCODEC_BUFFER_FLAGS_EOS};
    }
    output.owner = Owner::USER;
    post(Event{Event::Kind::NEW_OUTPUT, static_cast<uint32_t>(slot), 0, {}, 0});
    return true;
}

void OH_AVCodec::decode_loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!quit_) {
        // Finished pictures go out before more input is decoded. When the user holds all the
        // slots, decoding stops, which limits how many frames pile up.
        if (state_ == State::RUNNING && (!decoded_.empty() || eos_pending_)) {
            if (!emit_output())
                changed_.wait(lock);  // every output slot is held
            continue;
        }
        if (state_ != State::RUNNING || queued_.empty()) {
            changed_.wait(lock);
            continue;
        }
        const uint32_t index = queued_.front();
        queued_.pop_front();
        Input &input = inputs_[index];
        const OH_AVCodecBufferAttr attr = input.buffer.attr;
        // The bytes are copied under the lock so that decoding can run without it. With offset 4
        // and size 100, bytes 4 to 103 are taken.
        std::vector<uint8_t> bytes(input.bytes.begin() + attr.offset, input.bytes.begin() + attr.offset + attr.size);
        const uint64_t generation = generation_;
        // Tells wait_quiet() that the parser and context are in use; it must be set before the
        // lock is released.
        working_ = true;
        lock.unlock();
        if (attr.flags & AVCODEC_BUFFER_FLAGS_CODEC_DATA)
            Registry::instance().add_codec_data(bytes);
        std::vector<AVFrame *> frames = decode(bytes, attr);
        lock.lock();
        working_ = false;
        changed_.notify_all();
        // A flush or stop began, or the codec failed, during decoding. The frames belong to the
        // old run and are freed, and the input is not offered here, since start() offers the whole
        // pool again.
        if (generation != generation_ || state_ != State::RUNNING) {
            for (AVFrame *frame : frames)
                av_frame_free(&frame);
            continue;
        }
        decoded_.insert(decoded_.end(), frames.begin(), frames.end());
        if (attr.flags & AVCODEC_BUFFER_FLAGS_EOS)
            eos_pending_ = true;
        // The buffer returns to the user only now, after its step is finished. Inputs carrying
        // only codec data come back the same way, though they yield no picture.
        input.owner = Owner::USER;
        post(Event{Event::Kind::NEED_INPUT, index, 0, {}, 0});
    }
}

std::vector<AVFrame *> OH_AVCodec::decode(const std::vector<uint8_t> &bytes, const OH_AVCodecBufferAttr &attr) {
    std::vector<AVFrame *> frames;
    if (attr.flags & AVCODEC_BUFFER_FLAGS_CODEC_DATA) {
        // They lead the next access unit; through the parser they would open
        // it and give it their (missing) timestamp.
        codec_data_.insert(codec_data_.end(), bytes.begin(), bytes.end());
        return frames;
    }
    const int64_t pts = attr.pts;
    // The parser reads up to the padding past the end of what it is given.
    std::vector<uint8_t> padded(bytes.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    std::copy(bytes.begin(), bytes.end(), padded.begin());
    const uint8_t *data = padded.data();
    int size = static_cast<int>(bytes.size());
    // One input may hold several access units or only part of one. The parser consumes some bytes
    // per call and reports a unit once it has seen its end, so unit_size is often 0 while data is
    // still being used up.
    while (size > 0) {
        uint8_t *unit = nullptr;
        int unit_size = 0;
        const int used = av_parser_parse2(parser_, context_, &unit, &unit_size, data, size, pts, AV_NOPTS_VALUE, 0);
        if (used < 0)
            break;
        data += used;
        size -= used;
        // The parser's own timestamp is used because the finished unit may have begun in an
        // earlier input, whose time differs from attr.pts.
        if (unit_size)
            send_access_unit(unit, unit_size, parser_->pts, &frames);
    }
    if (attr.flags & AVCODEC_BUFFER_FLAGS_EOS) {
        uint8_t *unit = nullptr;
        int unit_size = 0;
        // Empty input makes the parser release the last unit, which it held back while waiting for
        // the start of another. This must come before the null packet, after which the decoder
        // takes no more data and only returns its delayed pictures.
        av_parser_parse2(parser_, context_, &unit, &unit_size, nullptr, 0, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        if (unit_size)
            send_access_unit(unit, unit_size, parser_->pts, &frames);
        avcodec_send_packet(context_, nullptr);
        receive_frames(&frames);
    }
    return frames;
}

void OH_AVCodec::send_access_unit(const uint8_t *data, int size, int64_t pts, std::vector<AVFrame *> *frames) {
    const int lead = static_cast<int>(codec_data_.size());
    // Codec data goes in front of the unit in one packet: 40 bytes of it and a unit of 1000 make
    // 1040. If allocation fails, the codec data is kept for the next unit.
    if (av_new_packet(packet_, lead + size) < 0)
        return;
    if (lead)
        memcpy(packet_->data, codec_data_.data(), lead);
    memcpy(packet_->data + lead, data, size);
    codec_data_.clear();
    packet_->pts = pts;
    avcodec_send_packet(context_, packet_);
    av_packet_unref(packet_);
    receive_frames(frames);
}

void OH_AVCodec::receive_frames(std::vector<AVFrame *> *frames) {
    for (;;) {
        AVFrame *frame = av_frame_alloc();
        // Ends when the decoder needs more input, is fully drained or reports an error. The frame
        // left unfilled is freed, while the collected ones belong to the caller.
        if (!frame || avcodec_receive_frame(context_, frame) < 0) {
            av_frame_free(&frame);
            return;
        }
        frames->push_back(frame);
    }
}

void OH_AVCodec::callback_loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!quit_) {
        const bool withhold = Registry::instance().inputs_withheld();
        if (!withhold && !withheld_.empty()) {
            // Withheld events are older than those still queued, so they go back in front:
            // withheld A, B and queued C give A, B, C.
            events_.insert(events_.begin(), withheld_.begin(), withheld_.end());
            withheld_.clear();
        }
        if (events_.empty()) {
            changed_.wait(lock);
            continue;
        }
        Event event = events_.front();
        events_.pop_front();
        if (event.generation != generation_)
            continue;
        // Only input offers are held back; outputs, errors and format changes still get through.
        if (withhold && event.kind == Event::Kind::NEED_INPUT) {
            withheld_.push_back(event);
            continue;
        }
        // Set before unlocking so that flush() and stop() wait for this delivery, including the
        // configured delay below.
        delivering_ = true;
        lock.unlock();
        if (settings_.callback_delay_ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(settings_.callback_delay_ms));
        switch (event.kind) {
        case Event::Kind::NEED_INPUT:
            callback_.onNeedInputBuffer(this, event.index, &inputs_[event.index].buffer, user_data_);
            break;
        case Event::Kind::NEW_OUTPUT:
            callback_.onNewOutputBuffer(this, event.index, &outputs_[event.index].buffer, user_data_);
            break;
        case Event::Kind::ERROR:
            callback_.onError(this, event.error, user_data_);
            break;
        case Event::Kind::STREAM_CHANGED: {
            // The format lives on this stack frame, so the user's pointer to it is valid only
            // during the callback.
            OH_AVFormat values;
            OH_AVFormat *format = &values;
            const Geometry &g = event.geometry;
            OH_AVFormat_SetIntValue(format, OH_MD_KEY_WIDTH, g.width);
            OH_AVFormat_SetIntValue(format, OH_MD_KEY_HEIGHT, g.height);
            OH_AVFormat_SetIntValue(format, OH_MD_KEY_VIDEO_STRIDE, g.stride);
            OH_AVFormat_SetIntValue(format, OH_MD_KEY_VIDEO_SLICE_HEIGHT, g.slice_height);
            OH_AVFormat_SetIntValue(format, OH_MD_KEY_PIXEL_FORMAT, AV_PIXEL_FORMAT_NV12);
            OH_AVFormat_SetIntValue(format, OH_MD_KEY_VIDEO_CROP_LEFT, 0);
            OH_AVFormat_SetIntValue(format, OH_MD_KEY_VIDEO_CROP_TOP, 0);
            // Crop edges are inclusive: a visible 1920 x 1080 picture gives right 1919 and bottom
            // 1079, inside an announced height of 1088.
            OH_AVFormat_SetIntValue(format, OH_MD_KEY_VIDEO_CROP_RIGHT, g.visible_width - 1);
            OH_AVFormat_SetIntValue(format, OH_MD_KEY_VIDEO_CROP_BOTTOM, g.visible_height - 1);
            OH_AVFormat_SetIntValue(format, OH_MD_KEY_COLOR_PRIMARIES, g.primaries);
            OH_AVFormat_SetIntValue(format, OH_MD_KEY_TRANSFER_CHARACTERISTICS, g.transfer);
            OH_AVFormat_SetIntValue(format, OH_MD_KEY_MATRIX_COEFFICIENTS, g.matrix);
            OH_AVFormat_SetIntValue(format, OH_MD_KEY_RANGE_FLAG, g.range);
            callback_.onStreamChanged(this, format, user_data_);
            break;
        }
        }
        lock.lock();
        // Releases a flush or stop waiting in wait_quiet().
        delivering_ = false;
        changed_.notify_all();
    }
}
