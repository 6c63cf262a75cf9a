#pragma once

#include <GLES3/gl3.h>

#include <glm/glm.hpp>
#include <string>

#include "common/log/logable.h"

namespace ZMedia {

// A program built from one vertex and one fragment source. Every call expects
// the caller's context to be current. The sources are consumed by the first
// compile, so a shader that failed once keeps failing.
class GLShader : public Logable {
public:
    GLShader(BaseLog *log, std::string vertex_source, std::string fragment_source, std::string extra);
    ~GLShader() override;

    GLShader(const GLShader &) = delete;
    GLShader &operator=(const GLShader &) = delete;

    bool compile();
    bool is_compiled() const { return compiled_; }
    bool use();
    GLuint program_id() const { return program_id_; }

    // Uniforms of the current program, looked up by name on every call.
    void set_boolean(const std::string &name, bool value) const;
    void set_integer(const std::string &name, int value) const;
    void set_float(const std::string &name, float value) const;
    void set_vec2(const std::string &name, const glm::vec2 &value) const;
    void set_vec2(const std::string &name, float x, float y) const;
    void set_vec3(const std::string &name, const glm::vec3 &value) const;
    void set_vec3(const std::string &name, float x, float y, float z) const;
    void set_vec3(const std::string &name, int count, const glm::vec3 &value) const;
    void set_vec4(const std::string &name, const glm::vec4 &value) const;
    void set_vec4(const std::string &name, float x, float y, float z, float w) const;
    void set_mat2(const std::string &name, const glm::mat2 &value) const;
    void set_mat3(const std::string &name, const glm::mat3 &value) const;
    void set_mat4(const std::string &name, const glm::mat4 &value) const;
    void set_mat4(const std::string &name, int count, const glm::mat4 &value) const;
    int get_attribute_location(const std::string &name) const;

private:
    bool check_compile_errors(GLuint object, const std::string &kind);
    GLint location(const std::string &name) const;
    void release_sources();

    std::string vertex_source_;
    std::string fragment_source_;
    std::string extra_;
    std::string vertex_label_;
    std::string fragment_label_;
    std::string third_label_;
    GLuint program_id_ = 0;
    bool compiled_ = false;
};

}  // namespace ZMedia
