/*
 * Feeds made-up video frames through a real frame queue and records which ones a render node
 * receives. push() fills a queued frame from a plain description, readers are handed out for the
 * matching stream key, and RecordingNode notes what arrives under a mutex.
 */
#include "frame_source.h"

#include <cstring>

extern "C" {
#include <libavutil/frame.h>
}

namespace ZMedia::test {

FrameSource::FrameSource(BaseLog *log, int capacity)
    : log_(log), info_(log), queue_(log, &info_, nullptr, capacity) {
    JointIndex key("", ZAUDIO_AND_VIDEO, 0, 0, 0, AVMEDIA_TYPE_VIDEO);
    info_.reset(&key, AVRational{1, 1000}, 1);
}

bool FrameSource::push(const Frame &f) {
    // acquire can come back empty-handed. Nothing is queued then, and the caller learns it from
    // false.
    VideoFrame *frame = queue_.acquire(100);
    if (!frame)
        return false;
    frame->set_serial(f.serial);
    frame->set_position(f.position);
    frame->set_start_time(f.start_time);
    frame->set_wrapper_flag(f.flag);
    frame->set_quality_serial(f.quality_serial);
    frame->set_quality(f.quality);
    frame->set_avg_fps(f.fps);
    if (f.picture) {
        // Takes a reference to the picture's buffers, so the caller keeps its own. The other
        // branch sets a size without pixels.
        av_frame_ref(frame->frame(), f.picture);
    } else {
        frame->frame()->width = f.width;
        frame->frame()->height = f.height;
    }
    if (f.sei) {
        static const uint8_t payload[20] = {1, 2, 3};
        AVFrameSideData *side = av_frame_new_side_data(frame->frame(), AV_FRAME_DATA_SEI_UNREGISTERED,
                                                       sizeof(payload));
        std::memcpy(side->data, payload, sizeof(payload));
        // Runs after the payload is copied in, as it works on the side data attached just above.
        frame->take_sei_data();
    }
    // Readers can get the frame from here on, so each field must be set before this.
    queue_.send(frame);
    return true;
}

WrapperReader<VideoFrame> *FrameSource::create_codec_frame_queue_reader(JointIndex *key) {
    return key && key->same_stream(info_) ? queue_.create_reader() : nullptr;
}

bool FrameSource::recycle_codec_frame_queue_reader(JointIndex *key, WrapperReader<VideoFrame> **reader) {
    // A foreign key leaves the caller's reader untouched. Otherwise the pointer is cleared, even
    // if the queue reports failure.
    if (!key || !key->same_stream(info_, false))
        return false;
    bool done = queue_.recycle_reader(*reader);
    *reader = nullptr;
    return done;
}

void RecordingNode::update(VideoFrame *frame) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Null clears the current frame but adds no entry to the history.
    current_ = frame;
    if (frame)
        shown_.push_back({frame->serial(), frame->position(), frame->quality_serial()});
}

std::vector<RecordingNode::Shown> RecordingNode::shown() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy, so the caller can read it while update() goes on.
    return shown_;
}

VideoFrame *RecordingNode::current() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return current_;
}

}  // namespace ZMedia::test
