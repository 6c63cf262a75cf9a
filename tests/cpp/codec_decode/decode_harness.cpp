/*
 * Drains one decoded stream on a thread of its own and keeps plain copies of what it saw. The
 * thread reads, copies, lets the test inspect and then recycles each wrapper, until enough end
 * markers have passed or stop() is called. Tests take snapshots of the list under a lock while it
 * runs.
 */
#include "decode_harness.h"

#include <chrono>
#include <string>
#include <utility>

namespace ZMedia::test {

FrameCollector::FrameCollector(Decoder &decoder, DecoderComponentInfo *info, int ends, Inspect inspect)
    : decoder_(decoder),
      info_(info),
      reader_(decoder.create_codec_frame_queue_reader(info)),
      inspect_(std::move(inspect)) {
    // Started in the body because the mutex and the frame list are declared after task_ and must
    // exist before the thread uses them.
    task_ = std::async(std::launch::async, &FrameCollector::run, this, ends);
}

FrameCollector::~FrameCollector() {
    stop();
}

void FrameCollector::run(int ends) {
    if (!reader_)
        return;
    int seen_ends = 0;
    while (!stopped_ && seen_ends < ends) {
        Decoder::FrameWrapper *wrapper = reader_->read(5);
        // An empty read loops back to check stopped_, so stop() works on a silent stream.
        if (!wrapper)
            continue;
        AVFrame *frame = wrapper->frame();
        AVFrameSideData *sei = wrapper->sei_data();
        // Copied by value, since the wrapper goes back to the decoder below.
        SeenFrame seen{wrapper->serial(),
                       wrapper->wrapper_flag(),
                       wrapper->position(),
                       frame->width,
                       frame->height,
                       frame->sample_rate,
                       sei != nullptr,
                       sei && std::string(reinterpret_cast<const char *>(sei->data), sei->size).find("x264") !=
                                  std::string::npos,
                       av_frame_get_side_data(frame, AV_FRAME_DATA_SEI_UNREGISTERED) != nullptr,
                       frame->nb_samples};
        if (inspect_)
            inspect_(wrapper);
        if (seen.flag == WRAPPER_FLAG_END)
            ++seen_ends;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            frames_.push_back(seen);
        }
        reader_->recycle(wrapper);
    }
}

bool FrameCollector::wait(int timeout_ms) {
    // Needs a valid future, so call it before stop().
    return task_.wait_for(std::chrono::milliseconds(timeout_ms)) == std::future_status::ready;
}

void FrameCollector::stop() {
    stopped_ = true;
    // The thread must be joined before its reader is given back. get() empties the future, which
    // lets the destructor call stop() again.
    if (task_.valid())
        task_.get();
    if (reader_)
        decoder_.recycle_codec_frame_queue_reader(info_, &reader_);
}

std::vector<SeenFrame> FrameCollector::frames() {
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_;
}

std::vector<SeenFrame> FrameCollector::data_frames() {
    std::vector<SeenFrame> data;
    for (const SeenFrame &frame : frames())
        if (frame.flag == WRAPPER_FLAG_DATA)
            data.push_back(frame);
    return data;
}

}  // namespace ZMedia::test
