/*
 * Runs GLShader against a live OpenGL ES 3 context: one test sets uniforms through the class and
 * reads them back with plain GL queries, and a parameterised one feeds it sources that cannot
 * compile or link. The fixture makes an off-screen context current before the test body and
 * releases it afterwards, because GL calls act on the context current on the calling thread. The
 * shader and the environment both get the base fixture's log, which the failure cases search for
 * the expected messages.
 */
#include <GLES3/gl3.h>

#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "common/graphics/opengl/gl_shader.h"
#include "gl_test_support.h"
#include "harmony/module/utils/renderenviroment/pbuffer_egl_enviroment.h"

namespace ZMedia {
namespace {

using test::kPbufferSize;

const char *kVertex = R"(#version 300 es
in vec2 position;
out vec2 uv;
void main() {
    uv = position;
    gl_Position = vec4(position, 0.0, 1.0);
})";

// All three uniforms feed color. A GLSL linker may drop one that has no effect, and its location
// would then be -1 and nothing could be read back.
const char *kFragment = R"(#version 300 es
precision mediump float;
in vec2 uv;
uniform vec4 tint;
uniform mat4 transform;
uniform int mode;
out vec4 color;
void main() {
    color = transform * tint * float(mode) + vec4(uv, 0.0, 0.0);
})";

class ShaderTest : public test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        environment_ = std::make_unique<PBufferEGLEnviroment>(kPbufferSize, kPbufferSize, nullptr, &log_);
        ASSERT_TRUE(environment_->activate());
    }
    void TearDown() override {
        if (environment_)
            environment_->inactivate();
        GLTest::TearDown();
    }

    // Given the address of log_ from the base class. As a derived member it is destroyed first,
    // while log_ still exists.
    std::unique_ptr<PBufferEGLEnviroment> environment_;
};

TEST_F(ShaderTest, UniformsReachTheProgram) {
    GLShader shader(&log_, kVertex, kFragment, "");
    ASSERT_TRUE(shader.compile());
    EXPECT_TRUE(shader.compile()) << "compiled once, answers at once";
    ASSERT_TRUE(shader.use());
    shader.set_vec4("tint", glm::vec4(0.25f, 0.5f, 0.75f, 1.0f));
    glm::mat4 transform(1.0f);
    transform[3][0] = 2.0f;  // column-major: the x translation
    shader.set_mat4("transform", transform);
    shader.set_integer("mode", 3);
    EXPECT_GE(shader.get_attribute_location("position"), 0);

    GLuint program = shader.program_id();
    GLfloat tint[4] = {};
    glGetUniformfv(program, glGetUniformLocation(program, "tint"), tint);
    EXPECT_FLOAT_EQ(tint[2], 0.75f);
    GLfloat matrix[16] = {};
    glGetUniformfv(program, glGetUniformLocation(program, "transform"), matrix);
    // Element 12 is column 3, row 0 (3 * 4 + 0), the cell set to 2 above. A transposed upload
    // would put the 2 at element 3.
    EXPECT_FLOAT_EQ(matrix[12], 2.0f);
    GLint mode = 0;
    glGetUniformiv(program, glGetUniformLocation(program, "mode"), &mode);
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

struct BrokenShader {
    const char *name;
    const char *vertex;
    const char *fragment;
    const char *message;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name
// instead of the struct's raw bytes.
void PrintTo(const BrokenShader &broken, std::ostream *out) {
    *out << broken.name;
}

class BrokenShaderTest : public ShaderTest, public ::testing::WithParamInterface<BrokenShader> {};

TEST_P(BrokenShaderTest, FailsEveryTimeAndCannotBeUsed) {
    const BrokenShader &broken = GetParam();
    GLShader shader(&log_, broken.vertex, broken.fragment, "");
    EXPECT_FALSE(shader.compile());
    EXPECT_FALSE(shader.is_compiled());
    EXPECT_TRUE(logged(broken.message));
    EXPECT_FALSE(shader.use());
    EXPECT_TRUE(logged("doesn't compile this shader, cant't call use"));
    // A repeated compile must fail again: the failed first attempt may not be remembered as done.
    EXPECT_FALSE(shader.compile());
    EXPECT_FALSE(shader.is_compiled());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

const char *kUndeclaredFragment = R"(#version 300 es
precision mediump float;
out vec4 color;
void main() { color = missing; })";

// Valid as a stage of its own, but kVertex writes uv and not never_written, so the failure appears
// only when the two stages are linked.
const char *kUnfedFragment = R"(#version 300 es
precision mediump float;
in vec3 never_written;
out vec4 color;
void main() { color = vec4(never_written, 1.0); })";

// The lambda makes each name the suffix of a test name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Stages, BrokenShaderTest,
    ::testing::Values(BrokenShader{"fragment", kVertex, kUndeclaredFragment, "compile error shader="},
                      BrokenShader{"vertex", "#version 300 es\nvoid main() { gl_Position = nope; }", kFragment,
                                   "compile error shader="},
                      BrokenShader{"link", kVertex, kUnfedFragment, "compile error type= PROGRAM"}),
    [](const ::testing::TestParamInfo<BrokenShader> &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ZMedia
