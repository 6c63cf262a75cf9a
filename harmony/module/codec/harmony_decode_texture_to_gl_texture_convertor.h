#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include <GLES3/gl3.h>

#include "common/graphics/opengl/gl_2d_texture.h"
#include "common/graphics/opengl/gl_shader.h"
#include "common/graphics/opengl/gl_texture_manager.h"
#include "common/graphics/opengl/i_gl_render_enviroment.h"
#include "common/log/logable.h"
#include "harmony/module/codec/oh_video_decode_texture.h"
#include "module/codec/codec_frame_wrapper.h"

namespace ZMedia {

// Turns a hardware frame into an RGBA texture of the player's pool on the
// decode thread: renders the frame's OS buffer onto the decode texture's
// window, waits for the picture to arrive and draws the external texture
// into the wrapper's 2D texture (one GPU copy).
class HarmonyDecodeTextureToGLTextureConvertor : public Logable, public OHVideoDecodeTextureFrameAvailableListener {
public:
    // How long a frame waits for its picture by default.
    static constexpr int DEFAULT_FRAME_WAIT_MS = 200;

    HarmonyDecodeTextureToGLTextureConvertor(IGLRenderEnviroment *hardware_env, GLTextureManager *texture_manager,
                                             BaseLog *log, int frame_wait_ms = DEFAULT_FRAME_WAIT_MS);
    ~HarmonyDecodeTextureToGLTextureConvertor() override = default;

    HarmonyDecodeTextureToGLTextureConvertor(const HarmonyDecodeTextureToGLTextureConvertor &) = delete;
    HarmonyDecodeTextureToGLTextureConvertor &operator=(const HarmonyDecodeTextureToGLTextureConvertor &) = delete;

    // False when the frame did not become a texture; its buffers are given
    // up either way, except when the pool had no texture for it.
    bool convert(CodecFrameWrapper<GL2DTexture> *wrapper, OHVideoDecodeTexture *texture);
    void on_decode_texture_frame_available() override;
    // Deletes the GL objects and the shader and detaches the decode texture,
    // with the hardware environment made current for it.
    bool destory_resource();
    bool clear_resource() { return destory_resource(); }

private:
    bool check_init_shader(OHVideoDecodeTexture *texture);
    void create_resource();
    // Renders the OS buffer and waits for its picture; false when the
    // export refused it or the picture did not come in time.
    bool render_and_wait(AVFrame *frame);
    bool draw(GL2DTexture *target, int width, int height);

    IGLRenderEnviroment *environment_;
    GLTextureManager *texture_manager_;
    const int frame_wait_ms_;
    std::unique_ptr<GLShader> shader_;
    GLuint oes_texture_ = 0;
    GLuint vertex_buffers_[2] = {0, 0};
    GLuint framebuffer_ = 0;
    bool resources_created_ = false;
    OHVideoDecodeTexture *decode_texture_ = nullptr;

    // Guarded by mutex_: frame-available signals received. A frame waits for
    // one that comes after its render was accepted: signals of earlier
    // frames that came late are counted off, and a signal that never came
    // holds up no later frame.
    std::mutex mutex_;
    std::condition_variable available_;
    int64_t signals_ = 0;
};

}  // namespace ZMedia
