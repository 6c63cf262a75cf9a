#pragma once

#include <memory>
#include <vector>

#include "common/cache/wrapper_multi_queue.h"
#include "module/codec/i_decoder_operation.h"

namespace ZMedia::test {

using Frame = CodecFrameWrapper<GL2DTexture>;

// What the pre-transformer sees of a decoder, with queues the test fills
// itself: from files (FileFrameFeeder) or frame by frame.
class TestAudioDecoder : public IDecoderOperation {
public:
    explicit TestAudioDecoder(BaseLog *log) : log_(log) {}

    // A decoded stream with a frame pool of `capacity`; returns its index.
    int add_stream(AVMediaType type, int stream_index, int capacity = 32);
    DecoderComponentInfo *info(int stream) { return streams_[stream]->info.get(); }

    // Waits for a free frame; null once the queue was cleared.
    Frame *acquire(int stream);
    void send(int stream, Frame *frame);
    void send_marker(int stream, JointWrapperFlag flag, int serial, int quality_serial = 0);
    // A hand-made frame: `samples` of interleaved S16 that count up from `first`.
    void send_s16(int stream, int serial, long position_ms, int samples, int channels, int rate, int16_t first = 0,
                  int quality_serial = 0);
    // A frame of the given interleaved S16 samples.
    void send_pcm(int stream, int serial, long position_ms, const std::vector<int16_t> &pcm, int channels, int rate,
                  int quality_serial = 0);
    // Returns once a frame is free: with a pool of one, once the frame sent
    // last was given back, i.e. processed.
    void wait_consumed(int stream);
    // Frames still queued for the pre-transformer.
    int queued(int stream) { return streams_[stream]->queue->node_size(); }
    // Wakes producers blocked in acquire.
    void clear(int stream) { streams_[stream]->queue->clear(); }

    int get_decode_component_info_count() override { return static_cast<int>(streams_.size()); }
    DecoderComponentInfo *get_decoder_component_info(int index) override;
    WrapperReader<Frame> *create_codec_frame_queue_reader(JointIndex *key) override;
    bool recycle_codec_frame_queue_reader(JointIndex *key, WrapperReader<Frame> **reader) override;

private:
    struct Stream {
        std::unique_ptr<DecoderComponentInfo> info;
        std::unique_ptr<WrapperMultiQueue<Frame>> queue;
    };
    int find(const JointIndex *key);

    BaseLog *log_;
    std::vector<std::unique_ptr<Stream>> streams_;
};

}  // namespace ZMedia::test
