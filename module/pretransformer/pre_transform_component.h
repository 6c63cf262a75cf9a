#pragma once

#include <memory>
#include <mutex>
#include <queue>
#include <string>
#include <vector>

#include "common/cache/i_wrapper_multi_queue_sendable.h"
#include "common/cache/wrapper_reader.h"
#include "common/graphics/opengl/gl_2d_texture.h"
#include "common/log/base_log.h"
#include "common/log/logable.h"
#include "common/notify/notify_listener_collection.h"
#include "common/sync/position_order.h"
#include "common/sync/seek_target.h"
#include "common/sync/task_runner.h"
#include "module/codec/codec_frame_wrapper.h"
#include "module/codec/decoder_component_info.h"
#include "module/codec/i_decoder_operation.h"
#include "module/pretransformer/i_pre_transform_processor.h"
#include "module/pretransformer/quality_switch_filter.h"

namespace ZMedia {

// One decoded stream's transform task: takes its decoded frames, drops stale
// ones, runs them through its own chain of steps and publishes the blocks.
template <typename W, typename P>
class PreTransformComponent : public Logable {
public:
    using Frame = CodecFrameWrapper<GL2DTexture>;
    using Processor = IPreTransformProcessor<W, P>;

    PreTransformComponent(BaseLog *log, IDecoderOperation *decoder, DecoderComponentInfo *stream,
                          IWrapperMultiQueueSendable<W> *output, std::vector<std::unique_ptr<Processor>> processors,
                          NotifyListenerCollection *notify)
        : Logable(log), output_(output), decoder_(decoder), processors_(std::move(processors)), stream_(stream),
          notify_(notify), runner_([this] { return transform_pass(); }, [this] { on_task_end(); }) {}

    ~PreTransformComponent() override { stop(); }
    PreTransformComponent(const PreTransformComponent &) = delete;
    PreTransformComponent &operator=(const PreTransformComponent &) = delete;

    DecoderComponentInfo *stream() const { return stream_; }

    void start(int seek_serial, long seek_position_ms, bool accurate) {
        if (runner_.is_started()) {
            return;
        }
        seek(seek_serial, seek_position_ms, accurate);
        reader_ = decoder_->create_codec_frame_queue_reader(stream_);
        runner_.start();
    }

    // Joins the task and gives the decoded-frame reader back.
    void stop() {
        if (!runner_.stop()) {
            return;
        }
        output_->clear();
        if (reader_) {
            decoder_->recycle_codec_frame_queue_reader(stream_, &reader_);
            reader_ = nullptr;
        }
        order_.reset();
        switch_filter_.clear();
    }

    void set_paused(bool paused) {
        if (paused) {
            runner_.pause();
        } else {
            runner_.resume();
        }
    }

    void seek(int serial, long position_ms, bool accurate) { seek_.set(serial, position_ms, accurate); }

    void switch_quality(long position_ms, int quality_serial) { switch_filter_.add_request(quality_serial, position_ms); }

    void update_params(P *params) {
        std::lock_guard<std::mutex> lock(processor_mutex_);
        params_ = params;
    }

    // Sets the enable flag of the first own step of that name.
    void set_processor_enable(const char *name, bool enable) {
        std::lock_guard<std::mutex> lock(processor_mutex_);
        for (auto &p : processors_) {
            if (std::string(p->name()) == name) {
                p->set_enable(enable);
                return;
            }
        }
    }

private:
    void notify_stats(NotifyType code, WrapperReader<Frame> *reader, long bytes, int serial, int quality_serial) {
        notify_->notify_listeners(*stream_, code, 6, reader->node_size(), bytes, reader->start_position(),
                                  reader->end_position(), serial, quality_serial);
    }

    // The stale-frame checks of a data frame; false drops it.
    bool accept(Frame *frame) {
        switch (seek_.staleness(frame->serial(), frame->position())) {
        case SeekPoint::OLD_SERIAL:
            ZLOG(log_, LOG_LEVEL_INFO, "seek serial not match");
            return false;
        case SeekPoint::BEFORE_TARGET:
            ZLOG(log_, LOG_LEVEL_INFO, "accurate seek position not reach serial start time");
            return false;
        case SeekPoint::FRESH:
            break;
        }
        if (switch_filter_.drops(frame->quality_serial(), frame->position())) {
            return false;
        }
        if (!order_.is_in_order(frame->serial(), frame->position())) {
            return false;
        }
        order_.handed_on(frame->position());
        return true;
    }

    // Waits for a free output block; null once stopped.
    W *acquire_block() {
        while (!runner_.stop_requested()) {
            if (W *block = output_->acquire(20)) {
                return block;
            }
        }
        return nullptr;
    }

    void publish(std::queue<W *> &blocks) {
        while (!blocks.empty()) {
            W *block = blocks.front();
            blocks.pop();
            output_->send(block);
            notify_->notify_listeners(*stream_, NOTIFY_TRANSFORM_CACHE_INCREASE, 6, output_->node_size(),
                                      output_->bytes(), output_->start_position(), output_->end_position(),
                                      block->serial(), block->quality_serial());
        }
    }

    // Runs the chain over the block of one frame; a refusal returns what the
    // queue holds to the pool.
    void run_chain(std::queue<W *> &blocks, Frame *frame) {
        std::lock_guard<std::mutex> lock(processor_mutex_);
        if (processors_.empty()) {
            ZLOG(log_, LOG_LEVEL_ERROR, "have no transform processors\n");
        }
        for (auto &p : processors_) {
            if (blocks.empty() || !p->is_need_process(frame, blocks.front(), params_)) {
                continue;
            }
            if (!p->process(&blocks, frame, params_, static_cast<unsigned int>(seek_.serial()))) {
                while (!blocks.empty()) {
                    output_->recycle(blocks.front());
                    blocks.pop();
                }
                return;
            }
        }
    }

    // One frame through the chain; false ends the task.
    bool transform_pass() {
        Frame *frame = reader_->read(20);
        if (!frame) {
            return true;
        }
        JointWrapperFlag flag = frame->wrapper_flag();
        if (flag == WRAPPER_FLAG_DATA) {
            notify_stats(NOTIFY_DECODE_CACHE_DECREASE, reader_, 0L, frame->serial(), frame->quality_serial());
            if (!accept(frame)) {
                reader_->recycle(frame);
                return true;
            }
        }
        W *block = acquire_block();
        if (!block) {
            reader_->recycle(frame);
            return false;
        }
        if (flag == WRAPPER_FLAG_START) {
            block->set_time(0, 0, frame->start_time(), frame->serial(), 0, WRAPPER_FLAG_START,
                            frame->quality_serial(), frame->quality(), 0, nullptr);
            output_->send(block);
            reader_->recycle(frame);
            return true;
        }
        long pts = frame->frame() ? static_cast<long>(frame->frame()->pts) : 0;
        block->set_time(pts, frame->position(), frame->start_time(), frame->serial(), frame->avg_fps(), flag,
                        frame->quality_serial(), frame->quality(), frame->rotation(), nullptr);
        if (flag == WRAPPER_FLAG_END) {
            ZLOG(log_, LOG_LEVEL_INFO, "process end transform wrapper media_type=%d",
                 static_cast<int>(stream_->get_media_type()));
        }
        std::queue<W *> blocks;
        blocks.push(block);
        run_chain(blocks, frame);
        publish(blocks);
        reader_->recycle(frame);
        return true;
    }

    void on_task_end() {
        {
            std::lock_guard<std::mutex> lock(processor_mutex_);
            for (auto &p : processors_) {
                p->reset(output_);
            }
        }
        ZLOG(log_, LOG_LEVEL_INFO, "video_frame_transform_loop_task thread over media_type=%d",
             static_cast<int>(stream_->get_media_type()));
    }

    WrapperReader<Frame> *reader_ = nullptr;
    IWrapperMultiQueueSendable<W> *const output_;
    IDecoderOperation *const decoder_;
    std::vector<std::unique_ptr<Processor>> processors_;
    SeekTarget seek_;
    QualitySwitchFilter switch_filter_;
    std::mutex processor_mutex_;
    P *params_ = nullptr;
    DecoderComponentInfo *const stream_;
    NotifyListenerCollection *const notify_;
    // Touched by the task only, and by stop() after it ended. Frames may share
    // a position in milliseconds: one at the last position goes on.
    PositionOrder order_{true};
    // Last: its task uses everything above.
    TaskRunner runner_;
};

}  // namespace ZMedia
