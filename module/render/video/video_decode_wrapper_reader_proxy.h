#pragma once

#include "common/cache/wrapper_reader_proxy.h"
#include "common/graphics/opengl/gl_2d_texture.h"
#include "common/log/logable.h"
#include "module/codec/codec_frame_wrapper.h"

namespace ZMedia {

// Lends a video sub render's decoded-frame reader to the seek synchroniser.
class VideoDecodeWrapperReaderProxy : public WrapperReaderProxy<CodecFrameWrapper<GL2DTexture>>, public Logable {
public:
    VideoDecodeWrapperReaderProxy(BaseLog *log, WrapperReader<CodecFrameWrapper<GL2DTexture>> *reader)
        : WrapperReaderProxy(reader), Logable(log) {}
};

}  // namespace ZMedia
