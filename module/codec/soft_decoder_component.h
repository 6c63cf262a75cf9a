#pragma once

#include "module/codec/single_thread_decoder_component.h"

namespace ZMedia {

// Decodes one stream with libavcodec in software.
class SoftDecoderComponent : public SingleThreadDecoderComponent {
public:
    static constexpr int DECODER_TYPE = 1;

    SoftDecoderComponent(BaseLog *log, FrameOutput *output, IInputStreamCompositeOperation *composite,
                         SubInputStreamInfo *stream_info, NotifyListenerCollection *notify,
                         IFrameSkipStrategy *skip_strategy, bool notify_directly,
                         IChildDecoderComponentListener *child_listener);
    // The decode task calls this object's hooks: it ends before they go.
    ~SoftDecoderComponent() override { stop(); }

    int decoder_type() override { return DECODER_TYPE; }
    bool downgrade_decoder() override { return false; }

protected:
    bool reset_decoder_context(AVCodecParameters *parameters) override;
    const AVCodec *find_decoder(AVCodecID id, AVHWDeviceType device_type) override;
};

}  // namespace ZMedia
