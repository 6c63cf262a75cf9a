#pragma once

#include "common/cache/i_wrapper_multi_queue_statistics.h"
#include "common/cache/wrapper_reader.h"
#include "module/pretransformer/audio_pre_transform_frame_wrapper.h"

namespace ZMedia {

// Lets the seek synchroniser look into the audio render's block queue.
class AudioRenderTransformWrapperReaderProxy : public IWrapperMultiQueueStatistics {
public:
    explicit AudioRenderTransformWrapperReaderProxy(WrapperReader<AudioPreTransformFrameWrapper> *reader)
        : reader_(reader) {}

    int node_size() override { return reader_->node_size(); }
    long bytes() override { return reader_->bytes(); }
    long start_position() override { return reader_->start_position(); }
    long end_position() override { return reader_->end_position(); }

    AudioPreTransformFrameWrapper *read(unsigned timeout_ms) { return reader_->read(timeout_ms); }
    AudioPreTransformFrameWrapper *peek(unsigned timeout_ms) { return reader_->peek(timeout_ms); }
    void recycle(AudioPreTransformFrameWrapper *block) { reader_->recycle(block); }
    JointIndex *get_joint_index() { return reader_->get_joint_index(); }

private:
    WrapperReader<AudioPreTransformFrameWrapper> *reader_;
};

}  // namespace ZMedia
