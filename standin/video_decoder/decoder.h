// The video decoder stand-in: decodes with our libavcodec's software decoders
// on a thread of its own and calls back on another, through bounded pools of
// input buffers and output slots.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "vdec_standin/video_decoder_standin.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

struct OH_AVBuffer {
    uint8_t *addr = nullptr;
    int32_t capacity = 0;
    OH_AVCodecBufferAttr attr{};
};

struct OH_AVCodec {
public:
    explicit OH_AVCodec(AVCodecID codec_id);
    ~OH_AVCodec();
    OH_AVCodec(const OH_AVCodec &) = delete;
    OH_AVCodec &operator=(const OH_AVCodec &) = delete;

    bool valid() const { return context_ != nullptr; }
    OH_AVErrCode register_callback(const OH_AVCodecCallback &callback, void *user_data);
    OH_AVErrCode configure();
    OH_AVErrCode set_surface(OHNativeWindow *window);
    OH_AVErrCode prepare();
    OH_AVErrCode start();
    OH_AVErrCode stop();
    OH_AVErrCode flush();
    OH_AVErrCode push_input(uint32_t index);
    OH_AVErrCode render_output(uint32_t index);
    OH_AVErrCode free_output(uint32_t index);

    void wake_callbacks();
    int outputs_held();

private:
    enum class State { CREATED, CONFIGURED, PREPARED, RUNNING, FLUSHED, STOPPED, FAILED };
    enum class Owner { OS, USER, QUEUED };
    struct Input {
        std::vector<uint8_t> bytes;
        OH_AVBuffer buffer;
        Owner owner = Owner::OS;
    };
    struct Output {
        OH_AVBuffer buffer;
        AVFrame *frame = nullptr;  // null for the end-of-stream marker
        Owner owner = Owner::OS;   // OS: free slot
    };
    struct Geometry {
        int width = 0, height = 0, stride = 0, slice_height = 0;
        int visible_width = 0, visible_height = 0;
        int primaries = 0, transfer = 0, matrix = 0, range = 0;
    };
    struct Event {
        enum class Kind { NEED_INPUT, STREAM_CHANGED, NEW_OUTPUT, ERROR } kind;
        uint32_t index = 0;
        int32_t error = 0;
        Geometry geometry;
        uint64_t generation = 0;
    };

    void decode_loop();
    void callback_loop();
    // Decodes one input buffer's bytes; runs without the lock.
    std::vector<AVFrame *> decode(const std::vector<uint8_t> &bytes, const OH_AVCodecBufferAttr &attr);
    void receive_frames(std::vector<AVFrame *> *frames);
    void send_access_unit(const uint8_t *data, int size, int64_t pts, std::vector<AVFrame *> *frames);
    // With the lock held.
    bool emit_output();
    int free_slot() const;
    void post(Event event);
    void offer_all_inputs();
    void drop_pending();
    void reset_decoding();
    void wait_quiet(std::unique_lock<std::mutex> &lock);
    OH_AVErrCode take_output(uint32_t index, AVFrame **frame);

    const AVCodecID codec_id_;
    const ZMedia::standin::vdec::Settings settings_;

    // Used by the decode thread while `working_`, else under mutex_.
    AVCodecContext *context_ = nullptr;
    AVCodecParserContext *parser_ = nullptr;
    AVPacket *packet_ = nullptr;
    std::vector<uint8_t> codec_data_;  // parameter sets for the next access unit

    // Guarded by mutex_.
    std::mutex mutex_;
    std::condition_variable changed_;
    State state_ = State::CREATED;
    OH_AVCodecCallback callback_{};
    void *user_data_ = nullptr;
    bool has_callback_ = false;
    OHNativeWindow *surface_ = nullptr;
    std::vector<Input> inputs_;
    std::vector<Output> outputs_;
    std::deque<uint32_t> queued_;
    std::deque<AVFrame *> decoded_;
    bool eos_pending_ = false;
    bool announced_ = false;
    Geometry geometry_;
    std::deque<Event> events_;
    std::deque<Event> withheld_;
    uint64_t generation_ = 0;
    bool working_ = false;
    bool delivering_ = false;
    bool quit_ = false;

    std::thread decode_thread_;
    std::thread callback_thread_;
};
