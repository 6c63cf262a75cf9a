/*
 * Reads one stream's frames on an async task that runs from construction until the end marker or
 * stop.
 */
#include "frame_counter.h"

#include <chrono>

namespace ZMedia {

FrameCounter::FrameCounter(Decoder &decoder, DecoderComponentInfo *info)
    : decoder_(decoder), info_(info), stream_index_(info->get_stream_index()), media_type_(info->get_media_type()),
      reader_(decoder.create_codec_frame_queue_reader(info)) {
    // Started last, since run uses reader_ and the counters at once.
    task_ = std::async(std::launch::async, &FrameCounter::run, this);
}

FrameCounter::~FrameCounter() { stop(); }

void FrameCounter::run() {
    while (reader_ && !stopped_) {
        Decoder::FrameWrapper *wrapper = reader_->read(20);
        if (!wrapper)
            continue;
        // Read before recycle, after which the wrapper is no longer ours.
        JointWrapperFlag flag = wrapper->wrapper_flag();
        if (flag == WRAPPER_FLAG_DATA) {
            if (first_position_ < 0)
                first_position_ = wrapper->position();
            last_position_ = wrapper->position();
            ++frames_;
        }
        reader_->recycle(wrapper);
        if (flag == WRAPPER_FLAG_END)
            return;
    }
}

bool FrameCounter::wait_end(int timeout_ms) {
    // Call this before stop, whose get() uses up the future.
    return task_.wait_for(std::chrono::milliseconds(timeout_ms)) == std::future_status::ready;
}

void FrameCounter::stop() {
    // The order matters: the task must have ended before the reader it uses is given back. A
    // second call, such as the destructor's, finds the future invalid and skips the wait.
    stopped_ = true;
    if (task_.valid())
        task_.get();
    if (reader_)
        decoder_.recycle_codec_frame_queue_reader(info_, &reader_);
}

}  // namespace ZMedia
