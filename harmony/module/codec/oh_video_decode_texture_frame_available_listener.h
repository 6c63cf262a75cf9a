#pragma once

namespace ZMedia {

// Told on the native image's thread that a rendered picture arrived.
class OHVideoDecodeTextureFrameAvailableListener {
public:
    virtual ~OHVideoDecodeTextureFrameAvailableListener() = default;
    virtual void on_decode_texture_frame_available() = 0;
};

}  // namespace ZMedia
