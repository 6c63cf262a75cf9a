#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "common/cache/wrapper_multi_queue.h"
#include "module/codec/decoder_component_info.h"
#include "module/codec/i_decoder_operation.h"
#include "module/render/video/engine/i_canvas_video_render_node_interface.h"
#include "module/render/video/engine/video_frame.h"

namespace ZMedia::test {

// What a decoder offers the video render: one decoded video stream whose
// frame queue the test fills by hand.
class FrameSource : public IDecoderOperation {
public:
    struct Frame {
        int serial = 1000;
        long position = 0;
        JointWrapperFlag flag = WRAPPER_FLAG_DATA;
        int quality_serial = 0;
        int quality = 0;
        int fps = 0;
        bool sei = false;
        int width = 64;
        int height = 36;
        // Planes to reference (its size replaces width and height); null: none.
        const AVFrame *picture = nullptr;
        long start_time = 0;
    };

    explicit FrameSource(BaseLog *log, int capacity = 64);

    // False when the pool is exhausted.
    bool push(const Frame &frame);
    // Queued for the render and not yet taken.
    int queued() { return queue_.node_size(); }

    int get_decode_component_info_count() override { return 1; }
    DecoderComponentInfo *get_decoder_component_info(int index) override { return index == 0 ? &info_ : nullptr; }
    WrapperReader<VideoFrame> *create_codec_frame_queue_reader(JointIndex *key) override;
    bool recycle_codec_frame_queue_reader(JointIndex *key, WrapperReader<VideoFrame> **reader) override;

private:
    BaseLog *log_;
    DecoderComponentInfo info_;
    WrapperMultiQueue<VideoFrame> queue_;
};

// The node side of the video sub render: every frame it was handed.
class RecordingNode : public ICanvasVideoRenderNodeInterface {
public:
    struct Shown {
        int serial;
        long position;
        int quality_serial;
    };

    void update(VideoFrame *frame) override;
    std::vector<Shown> shown() const;
    VideoFrame *current() const;

private:
    mutable std::mutex mutex_;
    std::vector<Shown> shown_;
    VideoFrame *current_ = nullptr;
};

}  // namespace ZMedia::test
