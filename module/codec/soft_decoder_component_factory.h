#pragma once

#include "module/codec/i_decoder_component_factory.h"

namespace ZMedia {

// Decodes every stream in software, whatever the priority: the factory for
// a build without the platform's hardware decoder.
class SoftDecoderComponentFactory : public IDecoderComponentFactory {
public:
    IDecoderComponent *create_decoder_componet(IWrapperMultiQueueSendable<CodecFrameWrapper<GL2DTexture>> *output,
                                               IInputStreamCompositeOperation *composite,
                                               SubInputStreamInfo *stream_info, NotifyListenerCollection *notify,
                                               DecodePriority priority, BaseLog *log) override;
};

}  // namespace ZMedia
