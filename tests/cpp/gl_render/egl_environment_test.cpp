/*
 * Checks that textures filled in one EGL context can be drawn into a real X window from another,
 * by reading the window's pixels back. A pool hands out a texture, an off-screen context uploads
 * four coloured texels, and a canvas sharing that context group draws them. The other tests
 * replace, stop and rebuild these environments, and provoke failures that must show in return
 * values or the log. Work passes between contexts and threads strictly in turn.
 */
#include <GLES3/gl3.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

#include "common/graphics/opengl/gl_2d_texture.h"
#include "common/graphics/opengl/gl_shader.h"
#include "common/graphics/opengl/gl_texture_manager.h"
#include "gl_test_support.h"
#include "harmony/module/utils/renderenviroment/harmony_canvas_render_environment.h"
#include "harmony/module/utils/renderenviroment/pbuffer_egl_enviroment.h"
#include "native_window/oh_native_window.h"
#include "x_test_window.h"

namespace ZMedia {
namespace {

using test::kPbufferSize;

// In pixels. The 2x2 texture is stretched over the window, so a texel covers a 32-pixel square.
constexpr int kWindowSize = 64;

// Derives the texture coordinate from the position: -1 becomes 0 and 1 becomes 1, so a quad over
// the whole window shows the texture exactly once.
const char *kVertex = R"(#version 300 es
in vec2 position;
out vec2 uv;
void main() {
    uv = (position + 1.0) * 0.5;
    gl_Position = vec4(position, 0.0, 1.0);
})";

const char *kFragment = R"(#version 300 es
precision mediump float;
in vec2 uv;
uniform sampler2D image;
out vec4 color;
void main() {
    color = texture(image, uv);
})";

// 2x2 RGBA: first row red, green; second row blue, white.
const uint8_t kTexels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};

// The three off-screen environments of a player: the pool's context first,
// the other two sharing its objects.
struct PlayerEnvironments {
    explicit PlayerEnvironments(BaseLog *log)
        : texture_manager(kPbufferSize, kPbufferSize, nullptr, log),
          hardware_decode(kPbufferSize, kPbufferSize, texture_manager.get_context(), log),
          transformer(kPbufferSize, kPbufferSize, texture_manager.get_context(), log) {}

    // Must stay the first member. Members are built in declaration order, and the other two take
    // this one's context in their constructors.
    PBufferEGLEnviroment texture_manager;
    PBufferEGLEnviroment hardware_decode;
    PBufferEGLEnviroment transformer;
};

// Uploads the texels from whichever thread calls it, and gives the context up again so that
// another thread can activate it later.
void fill_texture(PBufferEGLEnviroment &environment, GL2DTexture *texture) {
    ASSERT_TRUE(environment.activate());
    glBindTexture(GL_TEXTURE_2D, texture->texture_id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, kTexels);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Waits until the upload is complete. Without it, another context could sample the texture
    // before its contents are there.
    glFinish();
    EXPECT_TRUE(environment.inactivate());
}

// One frame of the texture over the whole window, as the render thread does it.
void draw_frame(BaseLog *log, HarmonyCanvasRenderEnvironment &canvas, GL2DTexture *texture) {
    ASSERT_TRUE(canvas.begin_render());
    {
        // The inner block destroys the shader before end_render, while the render pass is still
        // open.
        GLShader shader(log, kVertex, kFragment, "");
        ASSERT_TRUE(shader.compile());
        ASSERT_TRUE(shader.use());
        shader.set_integer("image", 0);
        ASSERT_TRUE(canvas.begin_render_window_buffer());
        glViewport(0, 0, kWindowSize, kWindowSize);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture->texture_id());
        // Corners in strip order: bottom left, bottom right, top left, top right. With no vertex
        // buffer bound, GL reads this array directly from memory, so it must live until the draw
        // call.
        const GLfloat quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        GLuint position = static_cast<GLuint>(shader.get_attribute_location("position"));
        glEnableVertexAttribArray(position);
        glVertexAttribPointer(position, 2, GL_FLOAT, GL_FALSE, 0, quad);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableVertexAttribArray(position);
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_TRUE(canvas.end_render_window_buffer());
    }
    EXPECT_TRUE(canvas.end_render());
}

// The pixel once the server shows the new frame (bounded wait).
uint32_t shown_pixel(test::XTestWindow &window, int x, int y, uint32_t expected) {
    // A swapped frame can take a moment to appear, so it polls up to 100 times at 10 ms, about a
    // second. The last value is returned even when it is wrong, so the caller's check prints what
    // was really there.
    uint32_t value = window.pixel(x, y);
    for (int i = 0; i < 100 && value != expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        value = window.pixel(x, y);
    }
    return value;
}

void expect_texels_shown(test::XTestWindow &window) {
    // Near the corners, where clamped linear filtering gives one texel alone;
    // X counts rows from the top, GL from the bottom.
    constexpr int kLow = 4, kHigh = kWindowSize - 5;
    // kHigh is 59, near the bottom in X rows, where v is close to 0 and the first texel row lies:
    // red left, green right. At x = 4 the coordinate is 4.5 / 64, about 0.07, below the first
    // texel's centre at 0.25, so no neighbour blends in.
    EXPECT_EQ(shown_pixel(window, kLow, kHigh, 0xFF0000u), 0xFF0000u);
    EXPECT_EQ(shown_pixel(window, kHigh, kHigh, 0x00FF00u), 0x00FF00u);
    EXPECT_EQ(shown_pixel(window, kLow, kLow, 0x0000FFu), 0x0000FFu);
    EXPECT_EQ(shown_pixel(window, kHigh, kLow, 0xFFFFFFu), 0xFFFFFFu);
}

// Uses EXPECT because ASSERT cannot return from a function with a result. A failed lookup is
// therefore recorded and the test goes on with what it got.
std::unique_ptr<HarmonyCanvasRenderEnvironment> make_canvas(BaseLog *log, test::XTestWindow &window) {
    OHNativeWindow *native = nullptr;
    EXPECT_EQ(OH_NativeWindow_CreateNativeWindowFromSurfaceId(window.surface_id(), &native), 0);
    EXPECT_NE(native, nullptr);
    return std::make_unique<HarmonyCanvasRenderEnvironment>(native, log);
}

class EGLEnvironmentTest : public test::GLTest {};

TEST_F(EGLEnvironmentTest, TextureFromPoolFilledOnDecodeThreadIsDrawnInTheWindow) {
    PlayerEnvironments environments(&log_);
    GLTextureManager pool(&log_, &environments.texture_manager);
    pool.reset(0);
    GL2DTexture *texture = pool.get_gltexture();
    ASSERT_NE(texture, nullptr);
    // The upload runs on its own thread with its own context. Joining before anything is drawn
    // keeps the texture from being written and sampled at once.
    std::thread decode_thread([&] { fill_texture(environments.hardware_decode, texture); });
    decode_thread.join();

    test::XTestWindow window(kWindowSize, kWindowSize);
    ASSERT_TRUE(window.ok());
    auto canvas = make_canvas(&log_, window);
    ASSERT_TRUE(canvas->start(&environments.transformer));
    EXPECT_FALSE(canvas->start(&environments.transformer)) << "a second start keeps the first environment";
    // Drawing happens on a different thread from the one that started the canvas, so the start
    // must not leave the window context bound to the test's thread.
    std::thread render_thread([&] { draw_frame(&log_, *canvas, texture); });
    render_thread.join();
    expect_texels_shown(window);

    // Done while the environments are still alive, since the pool works through the texture
    // manager's context.
    pool.destory_textures();
}

TEST_F(EGLEnvironmentTest, ReplacedCanvasLeavesOneWindowAndWorkingOffscreenContexts) {
    PlayerEnvironments environments(&log_);
    GLTextureManager pool(&log_, &environments.texture_manager);
    pool.reset(0);
    GL2DTexture *texture = pool.get_gltexture();
    ASSERT_NE(texture, nullptr);
    fill_texture(environments.hardware_decode, texture);

    test::XTestWindow window(kWindowSize, kWindowSize);
    ASSERT_TRUE(window.ok());
    // The surface command: start the new canvas, hand it over, delete the old one.
    std::unique_ptr<HarmonyCanvasRenderEnvironment> current;
    for (int i = 0; i < 3; ++i) {
        // The new canvas starts while the old one still exists, so from the second round on two
        // canvases briefly share one window. The move assignment then deletes the old one.
        auto next = make_canvas(&log_, window);
        ASSERT_TRUE(next->start(&environments.transformer));
        current = std::move(next);
    }
    draw_frame(&log_, *current, texture);
    expect_texels_shown(window);

    // The pool's context still works after the window contexts came and went.
    pool.reset(1);
    EXPECT_NE(pool.get_gltexture(), nullptr);

    // A window context rebuilt on another share context keeps drawing the pool's textures.
    auto *window_environment = static_cast<WindowEGLEnviroment *>(current->get_render_enviroment());
    // The decode context already shares objects with the pool's context, and sharing extends to
    // the whole group, so the pool's textures stay visible to the rebuilt window context.
    ASSERT_TRUE(window_environment->recreate(environments.hardware_decode.get_context()));
    // Taken from the pool again, because the earlier pointer dates from before the second reset.
    texture = pool.get_gltexture();
    ASSERT_NE(texture, nullptr);
    fill_texture(environments.hardware_decode, texture);
    draw_frame(&log_, *current, texture);
    expect_texels_shown(window);

    EXPECT_TRUE(current->stop());
    // After the stop there is no environment left, so rendering cannot begin and a second stop
    // reports that there was nothing to stop.
    EXPECT_EQ(current->get_render_enviroment(), nullptr);
    EXPECT_FALSE(current->begin_render());
    EXPECT_FALSE(current->stop());
    pool.destory_textures();
}

TEST_F(EGLEnvironmentTest, SurfaceIdsThatNameNoWindowAreRefused) {
    test::XTestWindow gone(8, 8);
    ASSERT_TRUE(gone.ok());
    // The id is saved while the window exists, so the test can later ask for a window that was
    // once real.
    uint64_t destroyed_id = gone.surface_id();
    gone.destroy();

    // Zero, the id of a destroyed window, an id that was never created here, and a value too large
    // for 32 bits.
    const uint64_t ids[] = {0, destroyed_id, 0x1FFFFFFFu, uint64_t{1} << 40};
    for (uint64_t id : ids) {
        // Starts as a non-null dummy that is never dereferenced, so finding null afterwards proves
        // that the failing call cleared it.
        OHNativeWindow *window = reinterpret_cast<OHNativeWindow *>(uintptr_t{1});
        EXPECT_NE(OH_NativeWindow_CreateNativeWindowFromSurfaceId(id, &window), 0) << id;
        EXPECT_EQ(window, nullptr) << id;
    }
    // With a bad id and nowhere to store a result, the call must still return an error.
    EXPECT_NE(OH_NativeWindow_CreateNativeWindowFromSurfaceId(destroyed_id, nullptr), 0);
}

TEST_F(EGLEnvironmentTest, CanvasWithoutSurfaceDrawsNothing) {
    PlayerEnvironments environments(&log_);
    test::XTestWindow window(8, 8);
    ASSERT_TRUE(window.ok());
    auto canvas = make_canvas(&log_, window);
    ASSERT_TRUE(canvas->start(&environments.transformer));
    ASSERT_TRUE(canvas->stop());
    // Stopped, the canvas has forgotten its window: a new start cannot make a surface.
    ASSERT_TRUE(canvas->start(&environments.transformer));
    // The start above returned true although no surface could be made; the failure shows in the
    // log and in begin_render below.
    EXPECT_TRUE(logged("egl create window surface error="));
    EXPECT_TRUE(logged("egl create window surface error"));
    EXPECT_FALSE(canvas->begin_render());
    EXPECT_TRUE(logged("egl make current error="));
    // The off-screen contexts are untouched by the failure.
    EXPECT_TRUE(environments.transformer.activate());
    EXPECT_TRUE(environments.transformer.inactivate());
}

TEST_F(EGLEnvironmentTest, PbufferKeepsItsContextOnRecreate) {
    PBufferEGLEnviroment environment(kPbufferSize, kPbufferSize, nullptr, &log_);
    void *context = environment.get_context();
    ASSERT_NE(context, nullptr);
    PBufferEGLEnviroment other(kPbufferSize, kPbufferSize, nullptr, &log_);
    // A pbuffer environment refuses to be rebuilt on another share context, unlike the window
    // environment, and keeps the context it had.
    EXPECT_FALSE(environment.recreate(other.get_context()));
    EXPECT_EQ(environment.get_context(), context);
    EXPECT_TRUE(environment.activate());
    EXPECT_TRUE(environment.inactivate());
}

TEST_F(EGLEnvironmentTest, PbufferThatCannotBeMadeFailsActivation) {
    // EGL rejects negative sizes. The constructor has no result to return, so the failure is seen
    // in the log and then in activate.
    PBufferEGLEnviroment environment(-1, -1, nullptr, &log_);
    EXPECT_TRUE(logged("egl create pbuffer surface error"));
    EXPECT_FALSE(environment.activate());
    EXPECT_TRUE(logged("egl make current error="));
}

}  // namespace
}  // namespace ZMedia
