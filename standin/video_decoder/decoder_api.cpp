// The decoder's C functions over the stand-in's decoder objects.
#include <cstring>

#include "decoder.h"
#include "registry.h"

using ZMedia::standin::vdec::Registry;

namespace {

OH_AVCodec *no_codec(int32_t) { return nullptr; }
OH_AVErrCode error_code(int32_t error) { return static_cast<OH_AVErrCode>(error); }

}  // namespace

extern "C" {

OH_AVCodec *OH_VideoDecoder_CreateByName(const char *name) {
    ZM_VDEC_FAIL_POINT(no_codec);
    if (!name)
        return nullptr;
    AVCodecID id;
    if (!strcmp(name, "OH.Media.Codec.Decoder.Video.AVC"))
        id = AV_CODEC_ID_H264;
    else if (!strcmp(name, "OH.Media.Codec.Decoder.Video.HEVC"))
        id = AV_CODEC_ID_HEVC;
    else
        return nullptr;
    auto *codec = new OH_AVCodec(id);
    if (!codec->valid()) {
        delete codec;
        return nullptr;
    }
    Registry::instance().decoder_created(codec);
    return codec;
}

OH_AVErrCode OH_VideoDecoder_Destroy(OH_AVCodec *codec) {
    if (!codec)
        return AV_ERR_INVALID_VAL;
    // Out of the registry first: nobody reaches it while its threads stop.
    Registry::instance().decoder_destroyed(codec);
    delete codec;
    return AV_ERR_OK;
}

OH_AVErrCode OH_VideoDecoder_RegisterCallback(OH_AVCodec *codec, OH_AVCodecCallback callback, void *userData) {
    ZM_VDEC_FAIL_POINT(error_code);
    if (!codec || !callback.onError || !callback.onStreamChanged || !callback.onNeedInputBuffer ||
        !callback.onNewOutputBuffer)
        return AV_ERR_INVALID_VAL;
    return codec->register_callback(callback, userData);
}

OH_AVErrCode OH_VideoDecoder_Configure(OH_AVCodec *codec, const OH_AVFormat *format) {
    ZM_VDEC_FAIL_POINT(error_code);
    if (!codec || !format)
        return AV_ERR_INVALID_VAL;
    return codec->configure();
}

OH_AVErrCode OH_VideoDecoder_SetSurface(OH_AVCodec *codec, OHNativeWindow *window) {
    ZM_VDEC_FAIL_POINT(error_code);
    return codec ? codec->set_surface(window) : AV_ERR_INVALID_VAL;
}

OH_AVErrCode OH_VideoDecoder_Prepare(OH_AVCodec *codec) {
    ZM_VDEC_FAIL_POINT(error_code);
    return codec ? codec->prepare() : AV_ERR_INVALID_VAL;
}

OH_AVErrCode OH_VideoDecoder_Start(OH_AVCodec *codec) {
    ZM_VDEC_FAIL_POINT(error_code);
    return codec ? codec->start() : AV_ERR_INVALID_VAL;
}

OH_AVErrCode OH_VideoDecoder_Stop(OH_AVCodec *codec) {
    ZM_VDEC_FAIL_POINT(error_code);
    return codec ? codec->stop() : AV_ERR_INVALID_VAL;
}

OH_AVErrCode OH_VideoDecoder_Flush(OH_AVCodec *codec) {
    ZM_VDEC_FAIL_POINT(error_code);
    return codec ? codec->flush() : AV_ERR_INVALID_VAL;
}

OH_AVErrCode OH_VideoDecoder_PushInputBuffer(OH_AVCodec *codec, uint32_t index) {
    ZM_VDEC_FAIL_POINT(error_code);
    return codec ? codec->push_input(index) : AV_ERR_INVALID_VAL;
}

OH_AVErrCode OH_VideoDecoder_RenderOutputBuffer(OH_AVCodec *codec, uint32_t index) {
    ZM_VDEC_FAIL_POINT(error_code);
    return codec ? codec->render_output(index) : AV_ERR_INVALID_VAL;
}

OH_AVErrCode OH_VideoDecoder_FreeOutputBuffer(OH_AVCodec *codec, uint32_t index) {
    ZM_VDEC_FAIL_POINT(error_code);
    return codec ? codec->free_output(index) : AV_ERR_INVALID_VAL;
}

}  // extern "C"
