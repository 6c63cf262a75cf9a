#pragma once

#include <GLES3/gl3.h>

#include <cstddef>

namespace ZMedia {

class GLShader;

// A new GL_STATIC_DRAW buffer of the target with the data; the target is
// left unbound.
GLuint make_static_buffer(GLenum target, const void *data, size_t bytes);

// Float attributes of a shader fed from a buffer or from client memory. Both
// leave GL_ARRAY_BUFFER at 0: with a buffer bound, client-memory arrays are
// read as offsets into it.
void enable_buffer_attribute(const GLShader &shader, const char *name, GLuint buffer, int size);
void enable_client_attribute(const GLShader &shader, const char *name, const GLfloat *data, int size);
void disable_attribute(const GLShader &shader, const char *name);

}  // namespace ZMedia
