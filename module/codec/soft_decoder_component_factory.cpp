#include "module/codec/soft_decoder_component_factory.h"

#include "module/codec/soft_decoder_component.h"

namespace ZMedia {

IDecoderComponent *SoftDecoderComponentFactory::create_decoder_componet(
    IWrapperMultiQueueSendable<CodecFrameWrapper<GL2DTexture>> *output, IInputStreamCompositeOperation *composite,
    SubInputStreamInfo *stream_info, NotifyListenerCollection *notify, DecodePriority, BaseLog *log) {
    return new SoftDecoderComponent(log, output, composite, stream_info, notify, nullptr, true, nullptr);
}

}  // namespace ZMedia
