/*
 * Turns a vertex and a fragment source into a linked GL program and writes uniforms into it by
 * name. compile must succeed first, then use makes the program current, and only then do the set_
 * methods reach it: they look the name up in program_id_, but GL writes to whichever program is
 * current. Both stages and the link report through check_compile_errors, which logs GL's message
 * and returns false. compiled_ records a successful link and gates use.
 */
#include "common/graphics/opengl/gl_shader.h"

#include "common/log/base_log.h"

#include <glm/gtc/type_ptr.hpp>
#include <utility>

namespace ZMedia {

namespace {

constexpr GLsizei kInfoLogSize = 1024;

// Returns the shader without looking at the compile result; the caller must check it and delete
// it.
GLuint compile_stage(GLenum type, const std::string &source) {
    GLuint shader = glCreateShader(type);
    const char *text = source.c_str();
    // The null length array makes GL read up to the terminating null. GL copies the text during
    // this call, so the pointer need not outlive it.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

}  // namespace

GLShader::GLShader(BaseLog *log, std::string vertex_source, std::string fragment_source, std::string extra)
    : Logable(log),
      vertex_source_(std::move(vertex_source)),
      fragment_source_(std::move(fragment_source)),
      extra_(std::move(extra)) {}

GLShader::~GLShader() {
    if (program_id_ != 0)
        glDeleteProgram(program_id_);
}

// Swapping with a temporary gives the buffers back, while clear() could keep their capacity.
void GLShader::release_sources() {
    std::string().swap(vertex_source_);
    std::string().swap(fragment_source_);
}

// Each way out after the first check deletes the stage objects made so far and drops the sources,
// so no shader object is left behind.
bool GLShader::compile() {
    if (compiled_)
        return true;
    GLuint vertex = compile_stage(GL_VERTEX_SHADER, vertex_source_);
    if (!check_compile_errors(vertex, "VERTEX")) {
        glDeleteShader(vertex);
        release_sources();
        return false;
    }
    GLuint fragment = compile_stage(GL_FRAGMENT_SHADER, fragment_source_);
    if (!check_compile_errors(fragment, "FRAGMENT")) {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        release_sources();
        return false;
    }
    // A retry after a failed link would otherwise leave the first program behind.
    if (program_id_ != 0)
        glDeleteProgram(program_id_);
    program_id_ = glCreateProgram();
    glAttachShader(program_id_, vertex);
    glAttachShader(program_id_, fragment);
    glLinkProgram(program_id_);
    bool linked = check_compile_errors(program_id_, "PROGRAM");
    // GL only marks an attached shader for deletion and frees it together with the program, so
    // this fits a good link and a failed one alike.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    release_sources();
    // After a failed link program_id_ stays non-zero while compiled_ is false: use refuses the
    // program and the destructor still deletes it.
    compiled_ = linked;
    return linked;
}

bool GLShader::use() {
    if (!compiled_) {
        ZLOG(log_, LOG_LEVEL_ERROR, "doesn't compile this shader, cant't call use");
        return false;
    }
    glUseProgram(program_id_);
    return true;
}

// The kind picks the GL query as well as the log text: "PROGRAM" needs a program object, other
// values need a shader object.
bool GLShader::check_compile_errors(GLuint object, const std::string &kind) {
    GLint status = 0;
    // Zeroed so that the log prints an empty text if GL writes nothing.
    GLchar info[kInfoLogSize] = {0};
    if (kind == "PROGRAM") {
        glGetProgramiv(object, GL_LINK_STATUS, &status);
        if (status != 0)
            return true;
        GLsizei length = 0;
        glGetProgramInfoLog(object, kInfoLogSize, &length, info);
        ZLOG(log_, LOG_LEVEL_ERROR, "compile error type= %s info:%s length=%d", kind.c_str(), info, length);
        return false;
    }
    glGetShaderiv(object, GL_COMPILE_STATUS, &status);
    if (status != 0)
        return true;
    glGetShaderInfoLog(object, kInfoLogSize, nullptr, info);
    if (kind == "FRAGMENT")
        ZLOG(log_, LOG_LEVEL_ERROR, "compile error shader=%s info:%s", fragment_label_.c_str(), info);
    else if (kind == "VERTEX")
        ZLOG(log_, LOG_LEVEL_ERROR, "compile error shader=%s info:%s", vertex_label_.c_str(), info);
    else
        ZLOG(log_, LOG_LEVEL_ERROR, "compile error shader= unkown info:%s", info);
    return false;
}

// GL gives -1 for a name that is absent or was optimised out, and the glUniform calls ignore -1
// silently, so a misspelt name changes nothing and logs nothing.
GLint GLShader::location(const std::string &name) const {
    return glGetUniformLocation(program_id_, name.c_str());
}

void GLShader::set_boolean(const std::string &name, bool value) const {
    glUniform1i(location(name), value ? 1 : 0);
}

void GLShader::set_integer(const std::string &name, int value) const {
    glUniform1i(location(name), value);
}

void GLShader::set_float(const std::string &name, float value) const {
    glUniform1f(location(name), value);
}

void GLShader::set_vec2(const std::string &name, const glm::vec2 &value) const {
    glUniform2fv(location(name), 1, glm::value_ptr(value));
}

void GLShader::set_vec2(const std::string &name, float x, float y) const {
    glUniform2f(location(name), x, y);
}

void GLShader::set_vec3(const std::string &name, const glm::vec3 &value) const {
    glUniform3fv(location(name), 1, glm::value_ptr(value));
}

void GLShader::set_vec3(const std::string &name, float x, float y, float z) const {
    glUniform3f(location(name), x, y, z);
}

void GLShader::set_vec3(const std::string &name, int count, const glm::vec3 &value) const {
    glUniform3fv(location(name), count, glm::value_ptr(value));
}

void GLShader::set_vec4(const std::string &name, const glm::vec4 &value) const {
    glUniform4fv(location(name), 1, glm::value_ptr(value));
}

void GLShader::set_vec4(const std::string &name, float x, float y, float z, float w) const {
    glUniform4f(location(name), x, y, z, w);
}

// glm stores matrices column by column as GL expects, so no transpose is asked for; the mat3 and
// mat4 setters rely on the same layout.
void GLShader::set_mat2(const std::string &name, const glm::mat2 &value) const {
    glUniformMatrix2fv(location(name), 1, GL_FALSE, glm::value_ptr(value));
}

void GLShader::set_mat3(const std::string &name, const glm::mat3 &value) const {
    glUniformMatrix3fv(location(name), 1, GL_FALSE, glm::value_ptr(value));
}

void GLShader::set_mat4(const std::string &name, const glm::mat4 &value) const {
    glUniformMatrix4fv(location(name), 1, GL_FALSE, glm::value_ptr(value));
}

void GLShader::set_mat4(const std::string &name, int count, const glm::mat4 &value) const {
    glUniformMatrix4fv(location(name), count, GL_FALSE, glm::value_ptr(value));
}

// Needs a linked program but not a current one; -1 means no active attribute has that name.
int GLShader::get_attribute_location(const std::string &name) const {
    return glGetAttribLocation(program_id_, name.c_str());
}

}  // namespace ZMedia
