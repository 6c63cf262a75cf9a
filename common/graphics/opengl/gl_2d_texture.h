#pragma once

#include <GLES3/gl3.h>

#include "common/graphics/opengl/i_texture.h"
#include "common/log/logable.h"

namespace ZMedia {

// One GL_TEXTURE_2D name with linear filtering and clamped edges. No storage
// is allocated here: whoever first renders or uploads into it does that.
// Construction and destruction expect a current context of the share group.
class GL2DTexture : public ITexture, public Logable {
public:
    explicit GL2DTexture(BaseLog *log);
    ~GL2DTexture() override;

    GL2DTexture(const GL2DTexture &) = delete;
    GL2DTexture &operator=(const GL2DTexture &) = delete;

    // Makes a fresh texture name in place of the present one.
    void create_texture();
    void destroy_texture();
    unsigned texture_id() const { return texture_id_; }

private:
    GLuint texture_id_ = 0;
};

}  // namespace ZMedia
