/*
 * Creates and deletes one texture name, with id 0 standing for none. The constructor creates it,
 * and the destructor deletes it unless destroy_texture has already run.
 */
#include "common/graphics/opengl/gl_2d_texture.h"

#include "common/log/base_log.h"

namespace ZMedia {

GL2DTexture::GL2DTexture(BaseLog *log) : Logable(log) {
    create_texture();
}

GL2DTexture::~GL2DTexture() {
    if (texture_id_ != 0)
        destroy_texture();
}

void GL2DTexture::create_texture() {
    // A second name would otherwise leak the first one in the share group.
    if (texture_id_ != 0)
        destroy_texture();
    glGenTextures(1, &texture_id_);
    glBindTexture(GL_TEXTURE_2D, texture_id_);
    // The default minifying filter needs mipmap levels; with GL_LINEAR a texture that has only its
    // base level is complete and can be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    ZLOG(log_, LOG_LEVEL_DEBUG, "create texture id=%d", texture_id_);
}

void GL2DTexture::destroy_texture() {
    ZLOG(log_, LOG_LEVEL_DEBUG, "destroy texture id=%d", texture_id_);
    glDeleteTextures(1, &texture_id_);
    GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        ZLOG(log_, LOG_LEVEL_ERROR, "destroy texture error error=%d", error);
    // Zero keeps the destructor and create_texture from deleting the same name again.
    texture_id_ = 0;
}

}  // namespace ZMedia
