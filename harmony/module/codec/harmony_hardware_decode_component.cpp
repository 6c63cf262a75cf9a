/*
 * Opens FFmpeg's hardware decoder for an H.264 or HEVC stream, with a native window as its output.
 * reset_decoder_context picks the codec, sets up its context, ties the window to it through
 * hw_decoder_init and only then opens it. After that before_send has the convertor turn output
 * into a GL texture, and check_send_packet_return_value rules on refused packets.
 * on_finish_decode_loop takes everything down, and a later open builds it again.
 */
#include "harmony/module/codec/harmony_hardware_decode_component.h"

#include <cstdio>

extern "C" {
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/hwcontext.h>
}

#include "common/log/base_log.h"

namespace ZMedia {

HarmonyHardwareDecodeComponent::HarmonyHardwareDecodeComponent(
    FrameOutput *output, IInputStreamCompositeOperation *composite, SubInputStreamInfo *stream_info,
    NotifyListenerCollection *notify, HarmonyDecodeType type, IGLRenderEnviroment *hardware_env,
    GLTextureManager *texture_manager, BaseLog *log, bool notify_directly,
    IChildDecoderComponentListener *child_listener, int frame_wait_ms)
    : SingleThreadDecoderComponent(log, output, composite, stream_info, notify, nullptr, notify_directly,
                                   child_listener),
      type_(type),
      convertor_(hardware_env, texture_manager, log, frame_wait_ms),
      decode_texture_(std::make_unique<OHVideoDecodeTexture>(log)) {}

// Looked up by name, because a lookup by id could return another decoder for the same format. Null
// for other devices and codecs, or when FFmpeg was built without these decoders.
const AVCodec *HarmonyHardwareDecodeComponent::find_decoder(AVCodecID id, AVHWDeviceType device_type) {
    if (device_type != AV_HWDEVICE_TYPE_OH)
        return nullptr;
    if (id == AV_CODEC_ID_H264)
        return avcodec_find_decoder_by_name("h264_oh");
    if (id == AV_CODEC_ID_HEVC)
        return avcodec_find_decoder_by_name("hevc_oh");
    return nullptr;
}

bool HarmonyHardwareDecodeComponent::reset_decoder_context(AVCodecParameters *parameters) {
    // A context from an earlier open goes first, so the stream can be opened repeatedly.
    free_codec_context();
    const AVCodec *codec = find_decoder(parameters->codec_id, AV_HWDEVICE_TYPE_OH);
    if (!codec) {
        ZLOG(log_, LOG_LEVEL_ERROR, "can't find codec");
        return false;
    }
    if (!alloc_codec_context(codec, parameters))
        return false;
    // The OS decoder counts time in microseconds; the codec converts.
    codec_context_->pkt_timebase = *stream_info()->get_time_base();
    // Must come before avcodec_open2, since the codec reads hw_device_ctx while it opens.
    if (!hw_decoder_init(AV_HWDEVICE_TYPE_OH)) {
        ZLOG(log_, LOG_LEVEL_ERROR, "hw_decoder_init failed");
        return false;
    }
    if (avcodec_open2(codec_context_, codec, nullptr) < 0) {
        ZLOG(log_, LOG_LEVEL_ERROR, "avcodec_open2 failed");
        return false;
    }
    return true;
}

bool HarmonyHardwareDecodeComponent::hw_decoder_init(AVHWDeviceType type) {
    // Empty only after on_finish_decode_loop deleted the texture.
    if (!decode_texture_)
        decode_texture_ = std::make_unique<OHVideoDecodeTexture>(log_);
    // Dictionary values are strings, so the pointer travels as text; a 64-bit address such as
    // 0x7f12345678 fits easily in 32 bytes.
    char window[32];
    snprintf(window, sizeof(window), "%p", static_cast<void *>(decode_texture_->get_native_window()));
    AVDictionary *options = nullptr;
    av_dict_set(&options, "native_window", window, 0);
    AVBufferRef *device = nullptr;
    const int result = av_hwdevice_ctx_create(&device, type, nullptr, options, 0);
    av_dict_free(&options);
    if (result < 0) {
        ZLOG(log_, LOG_LEVEL_ERROR, "failed to create specified HW device. err=%d\n", result);
        return false;
    }
    // Freed with the codec context.
    codec_context_->hw_device_ctx = device;
    return true;
}

// Starts a new count of retries. Types other than HARMONY_DECODE_TYPE_HARDWARE pass the wrapper on
// unconverted.
bool HarmonyHardwareDecodeComponent::before_send(FrameWrapper *wrapper) {
    send_retry_count_ = 0;
    if (type_ != HARMONY_DECODE_TYPE_HARDWARE)
        return true;
    return convertor_.convert(wrapper, decode_texture_.get());
}

// With MAX_SEND_RETRIES at 3, the first three AVERROR_EXTERNAL refusals since the last before_send
// ask for another send, and the fourth ends decoding. Other errors end it at once.
int HarmonyHardwareDecodeComponent::check_send_packet_return_value(int error) {
    if (error == AVERROR_EXTERNAL && send_retry_count_ < MAX_SEND_RETRIES) {
        ++send_retry_count_;
        return SEND_ERROR_SEND_AGAIN;
    }
    return SEND_ERROR_DROP_AND_END;
}

void HarmonyHardwareDecodeComponent::on_finish_decode_loop() {
    // The OS decoder lets go of the window before its image goes.
    free_codec_context();
    convertor_.destory_resource();
    // Goes last, so the texture still exists while the convertor frees its resources.
    decode_texture_.reset();
}

}  // namespace ZMedia
