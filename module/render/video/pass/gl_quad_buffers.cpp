/*
 * Keeps a fixed quad in two static buffers and draws it with whatever shader is passed in.
 * create() has to run before draw(), with the shader already in use, and both create() and
 * destroy() may be repeated because created_ guards them.
 */
#include "module/render/video/pass/gl_quad_buffers.h"

#include "common/graphics/opengl/gl_shader.h"
#include "module/render/video/pass/gl_vertex_attribute.h"

namespace ZMedia {

const char *const GLQuadBuffers::VERTEX_SOURCE =
    "precision mediump float;\nattribute vec4 aPosition;\nattribute vec4 textureCoordinate;\nvarying vec2 "
    "texture_Out;\nvoid main(void)\n{\ngl_Position = aPosition;\ntexture_Out = textureCoordinate.xy;\n}\n";

// Already in clip space, so the quad covers the viewport without a matrix. Both arrays list the
// corners in the same order, lower left, lower right, upper left, upper right; changing one alone
// would twist or flip the picture.
const GLfloat GLQuadBuffers::VERTEX_POSITION[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
const GLfloat GLQuadBuffers::TEXTURE_COORDINATE[8] = {0, 0, 1, 0, 0, 1, 1, 1};

void GLQuadBuffers::create() {
    if (created_)
        return;
    positions_ = make_static_buffer(GL_ARRAY_BUFFER, VERTEX_POSITION, sizeof(VERTEX_POSITION));
    coordinates_ = make_static_buffer(GL_ARRAY_BUFFER, TEXTURE_COORDINATE, sizeof(TEXTURE_COORDINATE));
    created_ = true;
}

void GLQuadBuffers::destroy() {
    if (!created_)
        return;
    glDeleteBuffers(1, &positions_);
    glDeleteBuffers(1, &coordinates_);
    // Clearing the names along with the flag lets create() start anew.
    positions_ = coordinates_ = 0;
    created_ = false;
}

void GLQuadBuffers::draw(const GLShader &shader, const char *position_name, const char *coordinate_name) const {
    enable_buffer_attribute(shader, position_name, positions_, 2);
    enable_buffer_attribute(shader, coordinate_name, coordinates_, 2);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    disable_attribute(shader, position_name);
    disable_attribute(shader, coordinate_name);
}

}  // namespace ZMedia
