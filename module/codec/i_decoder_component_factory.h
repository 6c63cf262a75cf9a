#pragma once

#include "common/cache/i_wrapper_multi_queue_sendable.h"
#include "common/graphics/opengl/gl_2d_texture.h"
#include "module/codec/codec_frame_wrapper.h"
#include "module/codec/i_decoder_component.h"

namespace ZMedia {

class BaseLog;
class IInputStreamCompositeOperation;
class NotifyListenerCollection;
class SubInputStreamInfo;

// What the decoder asks the factory for per stream: 0 and 1 hardware video
// decoding, 2 software video decoding, 3 and above no video decoding.
using DecodePriority = int;

// Made by the platform, owned by the Decoder.
class IDecoderComponentFactory {
public:
    virtual ~IDecoderComponentFactory() = default;
    // The component writes its frames to output, reads its packets from the
    // composite by the stream's key and reports through notify. May be null:
    // the stream is then not decoded.
    virtual IDecoderComponent *create_decoder_componet(
        IWrapperMultiQueueSendable<CodecFrameWrapper<GL2DTexture>> *output,
        IInputStreamCompositeOperation *composite, SubInputStreamInfo *stream_info,
        NotifyListenerCollection *notify, DecodePriority priority, BaseLog *log) = 0;
};

}  // namespace ZMedia
