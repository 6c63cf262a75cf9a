/*
 * Wraps the GL calls that create static buffers and that switch a shader's named float attributes
 * on and off. Both enabling functions go through one helper and differ in the buffer they bind.
 */
#include "module/render/video/pass/gl_vertex_attribute.h"

#include "common/graphics/opengl/gl_shader.h"

namespace ZMedia {

namespace {

// With buffer 0 bound, data is a client-memory address; with a real buffer it is a byte offset, so
// null means its start.
void enable(const GLShader &shader, const char *name, GLuint buffer, const GLfloat *data, int size) {
    int location = shader.get_attribute_location(name);
    if (location < 0)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(static_cast<GLuint>(location));
    glVertexAttribPointer(static_cast<GLuint>(location), size, GL_FLOAT, GL_FALSE, 0, data);
    // The attribute recorded its buffer in glVertexAttribPointer, so unbinding here does not
    // detach it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace

GLuint make_static_buffer(GLenum target, const void *data, size_t bytes) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
    glBindBuffer(target, 0);
    return buffer;
}

void enable_buffer_attribute(const GLShader &shader, const char *name, GLuint buffer, int size) {
    enable(shader, name, buffer, nullptr, size);
}

void enable_client_attribute(const GLShader &shader, const char *name, const GLfloat *data, int size) {
    enable(shader, name, 0, data, size);
}

void disable_attribute(const GLShader &shader, const char *name) {
    int location = shader.get_attribute_location(name);
    if (location >= 0)
        glDisableVertexAttribArray(static_cast<GLuint>(location));
}

}  // namespace ZMedia
