#pragma once

#include "common/graphics/opengl/gl_2d_texture.h"
#include "module/codec/codec_frame_wrapper.h"

namespace ZMedia {

// A decoded video frame as the render side sees it.
using VideoFrame = CodecFrameWrapper<GL2DTexture>;

}  // namespace ZMedia
