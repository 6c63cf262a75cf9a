#pragma once

#include "module/codec/IDecoderComponentFactory.h"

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
