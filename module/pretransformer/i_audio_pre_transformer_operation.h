#pragma once

#include "common/cache/wrapper_reader.h"
#include "common/model/joint_index.h"
#include "module/pretransformer/audio_pre_transform_component_info.h"
#include "module/pretransformer/audio_pre_transform_frame_wrapper.h"

namespace ZMedia {

// What the audio render and the seek synchroniser see of the pre-transformer.
class IAudioPreTransformerOperation {
public:
    virtual int get_audio_tansformer_component_info_count() = 0;
    // Null for an index out of range.
    virtual AudioPreTransformComponentInfo *get_audio_tansformer_component_info(int index) = 0;
    // A reader of the output queue whose key equals all six values; null when none does.
    virtual WrapperReader<AudioPreTransformFrameWrapper> *create_audio_frame_reader(const JointIndex *key) = 0;
    // Same match; *reader becomes null.
    virtual bool recycle_audio_frame_reader(const JointIndex *key,
                                            WrapperReader<AudioPreTransformFrameWrapper> **reader) = 0;
    virtual ~IAudioPreTransformerOperation() = default;
};

}  // namespace ZMedia
