#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
}

#include "common/graphics/opengl/gl_texture_manager.h"
#include "common/graphics/opengl/i_gl_canvas_render_environment.h"
#include "harmony/module/utils/renderenviroment/pbuffer_egl_enviroment.h"
#include "module/render/video/engine/gl_pass_render_target.h"
#include "module/render/video/engine/video_frame.h"
#include "gl_test_support.h"

namespace ZMedia::test {

struct Rgba {
    uint8_t r, g, b, a;
};

// RGBA pixels, row 0 first as the caller's convention says.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    Rgba at(int x, int y) const;
    // Rows swapped top for bottom.
    Image flipped() const;
    // Bounding box of the pixels that are not black (any channel above 16):
    // left, top, right, bottom inclusive; all -1 when none.
    std::vector<int> bounding_box() const;
};

// An image of w x h with the colour of each pixel.
Image make_image(int width, int height, const std::function<Rgba(int x, int y)> &color);

// The pool's off-screen context and a second one that shares it, current on
// the test thread while the fixture lives, as the render thread's is.
class GLPassContext {
public:
    // current: the second context stays current on the calling thread.
    GLPassContext(BaseLog *log, int frame_textures = 6, bool current = true);
    void *share_context() { return pool_environment_.get_context(); }
    ~GLPassContext();

    bool ok() const { return ok_; }
    GLTextureManager &pool() { return pool_; }
    PBufferEGLEnviroment &environment() { return render_; }
    PBufferEGLEnviroment &pool_environment() { return pool_environment_; }
    // Textures handed out so far.
    int in_use() { return capacity_ - pool_.free_count(); }

private:
    PBufferEGLEnviroment pool_environment_;
    PBufferEGLEnviroment render_;
    GLTextureManager pool_;
    int capacity_;
    bool ok_ = false;
};

// A test whose GL context (pool and a current context sharing it) lives
// as long as the test; passes keep the textures they take, so the pool has
// room for several.
class PassTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        context_ = std::make_unique<GLPassContext>(&log_, 30);
        ASSERT_TRUE(context_->ok());
    }
    void TearDown() override {
        context_.reset();
        GLTest::TearDown();
    }

    std::unique_ptr<GLPassContext> context_;
};

// The texture's w x h RGBA pixels, GL row 0 (the bottom) first.
Image read_texture(GL2DTexture *texture, int width, int height);
// Fills a texture with RGBA pixels, pixel row 0 at texture row 0.
void fill_texture(GL2DTexture *texture, const Image &image);

// A decoded-looking frame: planes of the given format with line sizes
// `padding` bytes wider than needed, the padding full of garbage.
// yuv(x, y) gives the sample values of the pixel (for chroma, of the
// chroma sample's top-left pixel).
struct Yuv {
    uint8_t y, u, v;
};
using YuvAt = std::function<Yuv(int x, int y)>;
std::unique_ptr<VideoFrame> make_yuv_frame(BaseLog *log, AVPixelFormat format, int width, int height, int padding,
                                           const YuvAt &yuv);
// RGB (0 to 255, unrounded) of a sample by the textbook definition from
// the luma weights, in double precision.
struct Expected {
    double r, g, b;
};
Expected reference_rgb(Yuv yuv, bool bt601, bool full);

// Mean and largest absolute channel error of pixels against their reference.
struct ColorError {
    void add(Rgba got, const Expected &want);
    double mean() const { return count ? sum / count : 0; }

    double sum = 0, worst = 0;
    int count = 0;
};

// A frame that carries its own RGBA texture (as a hardware frame does).
std::unique_ptr<VideoFrame> make_texture_frame(BaseLog *log, GL2DTexture *texture, const Image &image);

// A canvas on an off-screen surface of the view's size whose back buffer is
// read before each present; counts presents.
class CapturingCanvas : public IGLCanvasRenderEnvironment {
public:
    CapturingCanvas(IGLCanvasRenderEnvironment *inner, int width, int height)
        : inner_(inner), width_(width), height_(height) {}

    bool begin_render() override { return inner_->begin_render(); }
    bool begin_render_window_buffer() override { return inner_->begin_render_window_buffer(); }
    bool end_render_window_buffer() override;
    bool end_render() override { return inner_->end_render(); }
    IGLDoubleBufferingRenderEnviroment *get_render_enviroment() override {
        return inner_->get_render_enviroment();
    }
    void resize(int width, int height) override { inner_->resize(width, height); }

    // The last presented picture, top row first.
    const Image &last() const { return last_; }
    int presents() const { return presents_; }

private:
    IGLCanvasRenderEnvironment *inner_;
    int width_, height_;
    Image last_;
    int presents_ = 0;
};

// A canvas over an off-screen surface sharing the pool's objects.
class PbufferCanvas : public IGLCanvasRenderEnvironment {
public:
    PbufferCanvas(BaseLog *log, void *share_context, int width, int height)
        : environment_(width, height, share_context, log) {}

    bool begin_render() override { return environment_.activate(); }
    bool begin_render_window_buffer() override { return true; }
    bool end_render_window_buffer() override { return true; }
    bool end_render() override { return environment_.inactivate(); }
    IGLDoubleBufferingRenderEnviroment *get_render_enviroment() override { return nullptr; }
    void resize(int, int) override {}

private:
    PBufferEGLEnviroment environment_;
};

}  // namespace ZMedia::test
