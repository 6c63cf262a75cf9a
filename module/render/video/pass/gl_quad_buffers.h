#pragma once

#include <GLES3/gl3.h>

namespace ZMedia {

class GLShader;

// The full-screen quad as two vertex buffers (positions, texture
// coordinates), drawn as a strip of four. Buffers are shared by every
// context of the share group.
class GLQuadBuffers {
public:
    // The vertex shader of every pass that draws the plain quad.
    static const char *const VERTEX_SOURCE;
    static const GLfloat VERTEX_POSITION[8];
    static const GLfloat TEXTURE_COORDINATE[8];

    GLQuadBuffers() = default;
    GLQuadBuffers(const GLQuadBuffers &) = delete;
    GLQuadBuffers &operator=(const GLQuadBuffers &) = delete;

    void create();
    // Deletes the buffers (their context or one sharing it is current).
    void destroy();
    bool is_created() const { return created_; }
    // Binds both buffers to the shader's attributes, draws the strip, and
    // leaves the attributes disabled and GL_ARRAY_BUFFER at 0.
    void draw(const GLShader &shader, const char *position_name, const char *coordinate_name) const;

private:
    GLuint positions_ = 0;
    GLuint coordinates_ = 0;
    bool created_ = false;
};

}  // namespace ZMedia
