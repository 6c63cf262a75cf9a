#include "module/codec/soft_decoder_component.h"

extern "C" {
#include <libavutil/dict.h>
}

#include "common/log/base_log.h"

namespace ZMedia {

SoftDecoderComponent::SoftDecoderComponent(BaseLog *log, FrameOutput *output,
                                           IInputStreamCompositeOperation *composite,
                                           SubInputStreamInfo *stream_info, NotifyListenerCollection *notify,
                                           IFrameSkipStrategy *skip_strategy, bool notify_directly,
                                           IChildDecoderComponentListener *child_listener)
    : SingleThreadDecoderComponent(log, output, composite, stream_info, notify, skip_strategy, notify_directly,
                                   child_listener) {}

const AVCodec *SoftDecoderComponent::find_decoder(AVCodecID id, AVHWDeviceType) {
    return avcodec_find_decoder(id);
}

bool SoftDecoderComponent::reset_decoder_context(AVCodecParameters *parameters) {
    const AVCodec *codec = find_decoder(parameters->codec_id, AV_HWDEVICE_TYPE_NONE);
    if (!alloc_codec_context(codec, parameters))
        return false;
    // The codec picks its own thread count.
    AVDictionary *options = nullptr;
    av_dict_set(&options, "threads", "auto", 0);
    int result = avcodec_open2(codec_context_, codec, &options);
    av_dict_free(&options);
    if (result < 0) {
        ZLOG(log_, LOG_LEVEL_ERROR, "avcodec_open2 failed");
        return false;
    }
    return true;
}

}  // namespace ZMedia
