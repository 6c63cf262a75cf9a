/*
 * Converts hardware frames by an offscreen draw. convert makes the hardware environment current,
 * builds the shader and GL objects on first use, has the OS buffer rendered, takes over the new
 * image and draws it through a framebuffer into the wrapper's texture. The listener callback and
 * render_and_wait meet in the signal count under mutex_. The other state has no lock, so convert
 * and destory_resource must not run at the same time. After destory_resource the next convert
 * builds everything again.
 */
#include "harmony/module/codec/harmony_decode_texture_to_gl_texture_convertor.h"

#include <chrono>

#include <GLES2/gl2ext.h>

extern "C" {
#include <libavcodec/oh_video_decoder.h>
}

#include "common/log/base_log.h"

namespace ZMedia {

namespace {

// Corners in triangle strip order: bottom left, bottom right, top left, top right. Each pairs with
// the texture coordinate at the same index, so (-1, -1) samples (0, 0) and the picture is not
// flipped here.
const GLfloat VERTEX_POSITION[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
const GLfloat TEXTURE_COORDINATE[8] = {0, 0, 1, 0, 0, 1, 1, 1};

const char *const kVertexShader =
    "precision mediump float;\nattribute vec4 aPosition;\nattribute vec4 textureCoordinate;\nvarying vec2 "
    "texture_Out;\nvoid main(void)\n{\ngl_Position = aPosition;\ntexture_Out = textureCoordinate.xy;\n}\n";
// The decode texture is an external OES texture, which can be sampled only through
// samplerExternalOES and needs the extension line.
const char *const kFragmentShader =
    "#extension GL_OES_EGL_image_external : require\nprecision mediump float;\nvarying vec2 texture_Out;\nuniform "
    "samplerExternalOES tex_mediacodec;\nvoid main(void)\n{\n    gl_FragColor = texture2D(tex_mediacodec, "
    "texture_Out);\n}\n";

// The loop variable refers to the frame's own pointer, so av_buffer_unref sets that entry to null.
// Entries that are already null are left alone.
void unref_all_buffers(AVFrame *frame) {
    for (AVBufferRef *&buffer : frame->buf) av_buffer_unref(&buffer);
}

}  // namespace

HarmonyDecodeTextureToGLTextureConvertor::HarmonyDecodeTextureToGLTextureConvertor(IGLRenderEnviroment *hardware_env,
                                                                                   GLTextureManager *texture_manager,
                                                                                   BaseLog *log, int frame_wait_ms)
    : Logable(log), environment_(hardware_env), texture_manager_(texture_manager), frame_wait_ms_(frame_wait_ms) {}

// Must come from another thread than the one in render_and_wait, which holds mutex_ during the
// render call; the signal is then counted once the wait lets go of the lock.
void HarmonyDecodeTextureToGLTextureConvertor::on_decode_texture_frame_available() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++signals_;
    available_.notify_all();
}

bool HarmonyDecodeTextureToGLTextureConvertor::check_init_shader(OHVideoDecodeTexture *texture) {
    // True means only that set-up was tried before, not that it worked, which is why convert also
    // asks is_compiled(). The texture is hooked up on the first call alone, so later calls are
    // expected to pass the same one.
    if (shader_)
        return true;
    shader_ = std::make_unique<GLShader>(log_, kVertexShader, kFragmentShader, "");
    if (!shader_->compile()) {
        ZLOG(log_, LOG_LEVEL_ERROR, "compile failed");
        return false;
    }
    ZLOG(log_, LOG_LEVEL_DEBUG, "compile success");
    create_resource();
    decode_texture_ = texture;
    texture->set_on_frame_avaliable_listener(this);
    // Taken off its earlier context first, then attached so that its images arrive in oes_texture_
    // of the current one.
    texture->detach_from_GLcontext();
    const bool attached = texture->attach_to_GLcontext(oes_texture_);
    ZLOG(log_, LOG_LEVEL_DEBUG, "decode texture attach to GLcontext result=%d", attached ? 1 : 0);
    return true;
}

void HarmonyDecodeTextureToGLTextureConvertor::create_resource() {
    glGenTextures(1, &oes_texture_);
    glBindTexture(GL_TEXTURE_EXTERNAL_OES, oes_texture_);
    glTexParameteri(GL_TEXTURE_EXTERNAL_OES, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_EXTERNAL_OES, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_EXTERNAL_OES, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_EXTERNAL_OES, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_EXTERNAL_OES, 0);
    glGenFramebuffers(1, &framebuffer_);
    glGenBuffers(2, vertex_buffers_);
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffers_[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof(VERTEX_POSITION), VERTEX_POSITION, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffers_[1]);
    glBufferData(GL_ARRAY_BUFFER, sizeof(TEXTURE_COORDINATE), TEXTURE_COORDINATE, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    resources_created_ = true;
}

bool HarmonyDecodeTextureToGLTextureConvertor::destory_resource() {
    // GL deletes act on the current context, so the environment has to be active before any of
    // them.
    environment_->activate();
    if (resources_created_) {
        glDeleteBuffers(2, vertex_buffers_);
        glDeleteTextures(1, &oes_texture_);
        glDeleteFramebuffers(1, &framebuffer_);
        vertex_buffers_[0] = vertex_buffers_[1] = 0;
        oes_texture_ = framebuffer_ = 0;
    }
    // A null shader_ is what makes check_init_shader run the whole set-up again.
    shader_.reset();
    resources_created_ = false;
    if (decode_texture_) {
        // Removing the listener stops the decode texture from calling back into this object, which
        // may be destroyed next.
        decode_texture_->set_on_frame_avaliable_listener(nullptr);
        decode_texture_->detach_from_GLcontext();
        decode_texture_ = nullptr;
    }
    environment_->inactivate();
    return true;
}

bool HarmonyDecodeTextureToGLTextureConvertor::render_and_wait(AVFrame *frame) {
    void *record = frame->buf[0] ? av_buffer_get_opaque(frame->buf[0]) : nullptr;
    if (!record)
        return false;
    std::unique_lock<std::mutex> lock(mutex_);
    // Read under the lock before rendering, so a quick signal for this frame cannot already be in
    // the count. With 7 signals so far the frame waits for the 8th.
    const int64_t own_signal = signals_ + 1;
    const int result = av_oh_video_decoder_render_output_buffer(record);
    // The frame's reference is dropped whether or not the render was accepted. The entry becomes
    // null, so unref_all_buffers does not drop it a second time.
    av_buffer_unref(&frame->buf[0]);
    if (result < 0) {
        // The OS refused it: no signal will come.
        ZLOG(log_, LOG_LEVEL_ERROR, "render output buffer failed error=%d", result);
        return false;
    }
    // The wait releases mutex_ so that the callback can count. The condition is checked again
    // after each wake-up, so a spurious one does not end the wait.
    if (!available_.wait_for(lock, std::chrono::milliseconds(frame_wait_ms_),
                             [&] { return signals_ >= own_signal; })) {
        ZLOG(log_, LOG_LEVEL_ERROR, "frame available wait timed out after %d ms", frame_wait_ms_);
        return false;
    }
    return true;
}

bool HarmonyDecodeTextureToGLTextureConvertor::draw(GL2DTexture *target, int width, int height) {
    glBindTexture(GL_TEXTURE_2D, target->texture_id());
    // A null data pointer allocates storage of the frame's size without uploading anything; the
    // draw fills it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->texture_id(), 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
        ZLOG(log_, LOG_LEVEL_ERROR, "frame buffer status error=%d", status);
        return false;
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(0, 0, width, height);
    shader_->use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_EXTERNAL_OES, oes_texture_);
    shader_->set_integer("tex_mediacodec", 0);
    const GLint position = shader_->get_attribute_location("aPosition");
    const GLint coordinate = shader_->get_attribute_location("textureCoordinate");
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffers_[0]);
    // With a buffer bound, the null pointer means offset 0 in that buffer, so each bind must come
    // before its attribute call.
    glVertexAttribPointer(position, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(position);
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffers_[1]);
    glVertexAttribPointer(coordinate, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(coordinate);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(position);
    glDisableVertexAttribArray(coordinate);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_EXTERNAL_OES, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Complete before another thread's context draws it.
    glFinish();
    return true;
}

bool HarmonyDecodeTextureToGLTextureConvertor::convert(CodecFrameWrapper<GL2DTexture> *wrapper,
                                                       OHVideoDecodeTexture *texture) {
    if (!wrapper || !texture)
        return false;
    AVFrame *frame = wrapper->frame();
    environment_->activate();
    bool converted = false;
    if (!check_init_shader(texture)) {
        // The shader stays: the next frames fail below at once.
    } else if (!shader_->is_compiled()) {
        // No render and no wait: the buffer goes back unshown.
        ZLOG(log_, LOG_LEVEL_ERROR, "doesn't compile this shader, cant't call use");
    } else if (render_and_wait(frame)) {
        // Takes the newly arrived picture into the external texture. Without this the draw would
        // sample the previous one.
        texture->update_txt_image();
        GL2DTexture *target = wrapper->texture();
        // A wrapper that already has a texture keeps it, and the pool is asked only for one that
        // has none.
        if (!target) {
            target = texture_manager_->get_gltexture();
            wrapper->set_texture(target);
        }
        if (!target) {
            ZLOG(log_, LOG_LEVEL_ERROR, "pgltexture IS NULL!!!");
            environment_->inactivate();
            return false;
        }
        converted = draw(target, frame->width, frame->height);
    }
    unref_all_buffers(frame);
    environment_->inactivate();
    return converted;
}

}  // namespace ZMedia
