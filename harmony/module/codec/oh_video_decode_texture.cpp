/*
 * Wraps the OS native image that links the decoder to OpenGL: the decoder draws into its window,
 * and the GL thread attaches a texture and pulls pictures into it. If the image can't be created,
 * the object still exists but its bool methods return false.
 */
#include "harmony/module/codec/oh_video_decode_texture.h"

#include "common/log/base_log.h"

namespace ZMedia {

namespace {

// The image is created before any GL texture exists; attach_to_GLcontext supplies the real id
// later.
constexpr uint32_t kNoTexture = 0xFFFFFFFFu;
constexpr uint32_t kTextureExternalOes = 0x8D65;

}  // namespace

OHVideoDecodeTexture::OHVideoDecodeTexture(BaseLog *log) : Logable(log) {
    image_ = OH_NativeImage_Create(kNoTexture, kTextureExternalOes);
    if (!image_) {
        ZLOG(log_, LOG_LEVEL_ERROR, "OH_NativeImage_Create failed");
        return;
    }
    window_ = OH_NativeImage_AcquireNativeWindow(image_);
}

OHVideoDecodeTexture::~OHVideoDecodeTexture() {
    if (image_)
        OH_NativeImage_Destroy(&image_);
}

// Static, as the OS takes a plain function pointer; the listener itself is the context.
void OHVideoDecodeTexture::on_frame_available(void *context) {
    if (context)
        static_cast<OHVideoDecodeTextureFrameAvailableListener *>(context)->on_decode_texture_frame_available();
}

// A null listener is registered like any other, and on_frame_available then ignores its calls.
void OHVideoDecodeTexture::set_on_frame_avaliable_listener(OHVideoDecodeTextureFrameAvailableListener *listener) {
    if (image_)
        OH_NativeImage_SetOnFrameAvailableListener(image_, {listener, &OHVideoDecodeTexture::on_frame_available});
}

bool OHVideoDecodeTexture::attach_to_GLcontext(uint32_t texture_id) {
    return image_ && OH_NativeImage_AttachContext(image_, texture_id) == 0;
}

bool OHVideoDecodeTexture::detach_from_GLcontext() {
    return image_ && OH_NativeImage_DetachContext(image_) == 0;
}

bool OHVideoDecodeTexture::update_txt_image() {
    return image_ && OH_NativeImage_UpdateSurfaceImage(image_) == 0;
}

// Without an image, matrix is left untouched.
bool OHVideoDecodeTexture::get_transform_matrix(float matrix[16]) {
    return image_ && OH_NativeImage_GetTransformMatrix(image_, matrix) == 0;
}

}  // namespace ZMedia
