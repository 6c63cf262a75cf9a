#pragma once

#include <cstdint>

#include "common/log/logable.h"
#include "harmony/module/codec/oh_video_decode_texture_frame_available_listener.h"
#include "native_image/native_image.h"

namespace ZMedia {

// A native image whose window the hardware decoder renders onto; its
// pictures reach an external OES texture of the GL context it is attached to.
class OHVideoDecodeTexture : public Logable {
public:
    explicit OHVideoDecodeTexture(BaseLog *log);
    // Destroys the native image: no callback runs or follows afterwards.
    ~OHVideoDecodeTexture() override;

    OHVideoDecodeTexture(const OHVideoDecodeTexture &) = delete;
    OHVideoDecodeTexture &operator=(const OHVideoDecodeTexture &) = delete;

    OHNativeWindow *get_native_window() const { return window_; }
    // The listener is called on the image's thread; null stops the calls.
    void set_on_frame_avaliable_listener(OHVideoDecodeTextureFrameAvailableListener *listener);
    // The GL calls below need a context current on the calling thread.
    bool attach_to_GLcontext(uint32_t texture_id);
    bool detach_from_GLcontext();
    bool update_txt_image();
    bool get_transform_matrix(float matrix[16]);

private:
    static void on_frame_available(void *context);

    OH_NativeImage *image_ = nullptr;
    OHNativeWindow *window_ = nullptr;
};

}  // namespace ZMedia
