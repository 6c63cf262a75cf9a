#pragma once

#include "common/cache/wrapper_reader.h"
#include "common/graphics/opengl/gl_2d_texture.h"
#include "module/codec/codec_frame_wrapper.h"
#include "module/codec/decoder_component_info.h"

namespace ZMedia {

// What renders, the audio pre-transform and the seek synchroniser see of
// the decoder: its decoded streams and readers of their frame queues.
class IDecoderOperation {
public:
    virtual int get_decode_component_info_count() = 0;
    // Null for an index out of range.
    virtual DecoderComponentInfo *get_decoder_component_info(int index) = 0;
    // A new reader of the frame queue whose key equals all six values; null when none does.
    virtual WrapperReader<CodecFrameWrapper<GL2DTexture>> *create_codec_frame_queue_reader(JointIndex *key) = 0;
    // Gives a reader back to the queue of its stream (the quality is not
    // compared) and nulls *reader; false when no queue matches.
    virtual bool recycle_codec_frame_queue_reader(JointIndex *key,
                                                  WrapperReader<CodecFrameWrapper<GL2DTexture>> **reader) = 0;
    virtual ~IDecoderOperation() = default;
};

}  // namespace ZMedia
