// Milliseconds per 1080p frame of the video chain (YUV conversion, scaling,
// canvas draw into a 1920 by 1080 view; then with colour vision and
// panorama) against a bare draw of three uploaded planes through one
// YUV to RGBA shader; and of the YUV pass with an RGBA read-back against a
// CPU conversion of yuv420p to RGBA on one thread (libyuv: our FFmpeg build
// has no libswscale). Sides alternate each round;
// medians are compared. llvmpipe's thread count (LP_NUM_THREADS) is printed.
//
//   zm_render_bench [ROUNDS] [FRAMES]      5 rounds of 30 frames unless told

#include <GLES3/gl3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include <libyuv.h>

#include "bench/common/median.h"
#include "capture_log.h"
#include "common/graphics/opengl/gl_shader.h"
#include "common/transform/video_transform_params.h"
#include "module/render/video/engine/gl_canvas_render_engine.h"
#include "module/render/video/engine/video_render_node_builder.h"
#include "module/render/video/pass/gl_quad_buffers.h"
#include "module/render/video/pass/gl_yuv_to_texture_pass.h"
#include "module/render/video/pass/yuv_color_conversion.h"
#include "video_gl_support.h"

namespace {

using namespace ZMedia;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1920, kHeight = 1080;

// Each plane is a one-channel texture, so its sample is read from .r. The offset is subtracted
// before the matrix is applied, so both uniforms must come from the same conversion.
const char *const kBareFragment =
    "precision mediump float;\nvarying vec2 texture_Out;\nuniform sampler2D tex_y;\nuniform sampler2D tex_u;\n"
    "uniform sampler2D tex_v;\nuniform mat3 color_covert_mat;\nuniform vec3 color_offset_vec;\nvoid main(void)\n"
    "{\n  vec3 YUV = vec3(texture2D(tex_y, texture_Out).r, texture2D(tex_u, texture_Out).r,\n"
    "                   texture2D(tex_v, texture_Out).r) - color_offset_vec;\n"
    "  gl_FragColor = vec4(color_covert_mat * YUV, 1.0);\n}\n";

// Milliseconds per call of fn over `frames` calls.
double time_per_frame(int frames, const std::function<void()> &fn) {
    // This is elapsed time, not CPU time, so work that fn only queues on the GL is missed unless
    // fn waits for it. 30 calls in 600 ms give 20 ms.
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i)
        fn();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / frames;
}

// The bare side: three planes uploaded and drawn by one shader into the view.
class BareDraw {
public:
    // Needs a current GL context, as it compiles a shader and creates textures and buffers right
    // away.
    explicit BareDraw(BaseLog *log) : shader_(log, GLQuadBuffers::VERTEX_SOURCE, kBareFragment, "") {
        shader_.compile();
        glGenTextures(3, planes_);
        for (GLuint plane : planes_) {
            glBindTexture(GL_TEXTURE_2D, plane);
            // The default minifying filter expects mipmaps. Only level 0 is uploaded, so without
            // this the textures would be incomplete and sample as black.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        }
        quad_.create();
    }
    // Deletes GL objects, so the context must still be current when the object goes out of scope.
    ~BareDraw() {
        quad_.destroy();
        glDeleteTextures(3, planes_);
    }

    void draw(const AVFrame *frame) {
        shader_.use();
        // Rows are taken as tightly packed bytes; the default alignment of 4 would round up the
        // stride of rows whose length is not a multiple of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const char *samplers[] = {"tex_y", "tex_u", "tex_v"};
        for (int i = 0; i < 3; ++i) {
            // Chroma planes have half the size, rounded up: 1920 by 1080 gives 960 by 540, and a
            // height of 1081 would give 541.
            const int w = i ? (frame->width + 1) / 2 : frame->width, h = i ? (frame->height + 1) / 2 : frame->height;
            glActiveTexture(GL_TEXTURE0 + i);
            glBindTexture(GL_TEXTURE_2D, planes_[i]);
            // The decoder's rows may be padded beyond the visible width. Row length is counted in
            // pixels, which equals linesize here because a luminance pixel is one byte.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, frame->linesize[i]);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, w, h, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, frame->data[i]);
            // The sampler gets the number of the texture unit, not the texture name, so it must
            // match the unit activated above.
            shader_.set_integer(samplers[i], i);
        }
        // This setting belongs to the context, not the texture; left in place, it would skew later
        // uploads by other code.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        const YUVColorConversion conversion = YUVColorConversion::for_frame(frame);
        shader_.set_mat3("color_covert_mat", conversion.matrix);
        shader_.set_vec3("color_offset_vec", conversion.offset);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, kWidth, kHeight);
        quad_.draw(shader_, "aPosition", "textureCoordinate");
        // Blocks until the drawing is done; otherwise the timer would mostly measure the queuing
        // of commands.
        glFinish();
    }

private:
    GLShader shader_;
    GLuint planes_[3] = {};
    GLQuadBuffers quad_;
};

// Divides the median of ours by that of the baseline, so above 1 means ours is slower: 6 ms
// against 4 ms prints 1.50x. A zero baseline prints 0.
void print_ratio(const char *name, const std::vector<double> &ours, const std::vector<double> &base) {
    const double a = bench::median(ours), b = bench::median(base);
    std::printf("%-34s %8.2f ms  baseline %8.2f ms  ratio %.2fx\n", name, a, b, b > 0 ? a / b : 0.0);
}

}  // namespace

int main(int argc, char **argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 30;
    const char *threads = std::getenv("LP_NUM_THREADS");
    std::printf("LP_NUM_THREADS=%s, %d rounds of %d frames, 1080p into 1920x1080\n", threads ? threads : "(unset)",
                rounds, frames);

    test::CaptureLog log("", BaseLog::LOG_LEVEL_ERROR);
    test::GLPassContext context(&log, 8, false);
    if (!context.ok()) {
        std::fprintf(stderr, "no GL context (is DISPLAY set?)\n");
        return 1;
    }
    // Luma runs from 16 to 235 and chroma from 0 to 255, both wrapping. At x 200, y 100 luma is 16
    // + 300 % 220 = 96, and the chroma values are 200 and 100.
    auto frame = test::make_yuv_frame(&log, AV_PIX_FMT_YUV420P, kWidth, kHeight, 64, [](int x, int y) {
        return test::Yuv{static_cast<uint8_t>(16 + (x + y) % 220), static_cast<uint8_t>(x % 256),
                         static_cast<uint8_t>(y % 256)};
    });

    test::PbufferCanvas canvas(&log, context.share_context(), kWidth, kHeight);
    GLCanvasRenderEngine engine(&context.pool(), &log);
    GLCanvasVideoRenderNode *node = build_video_render_node(&engine, &context.pool(), nullptr, &log);
    // The frame is handed over once, before the rounds, so every timed render works on the same
    // picture.
    node->update(frame.get());
    engine.set_render_enviroment(&canvas);
    engine.update_render_view_size(kHeight, kWidth);
    VideoTransformParams plain(&log), filtered(&log);
    filtered.set_blind_type(BLIND_TYPE_GREEN);
    filtered.set_video_render_type(VIDEO_RENDER_TYPE_PANORAMA);

    // Four bytes per pixel, 8294400 in all, allocated once so that the CPU conversion is not
    // charged for memory allocation.
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);

    std::vector<double> chain, chain_filtered, bare, pass_read, cpu_convert;
    for (int round = 0; round < rounds; ++round) {
        // The bare draw and the single pass issue GL calls directly, so they run between
        // begin_render() and end_render(). The inner block destroys their objects before
        // end_render().
        canvas.begin_render();
        {
            BareDraw bare_draw(&log);
            bare.push_back(time_per_frame(frames, [&] { bare_draw.draw(frame->frame()); }));
            GLYUV420PToTextureVideoRenderNodePass pass(&log, nullptr, &context.pool());
            GLPassRenderTarget target(&context.pool(), &log);
            VideoTransformParams params(&log);
            pass_read.push_back(time_per_frame(frames, [&] {
                // The target is reset on each call, so every frame starts from the same state
                // instead of building on the previous one.
                target.reset();
                pass.process(frame.get(), &target, &params, kWidth, kHeight, RENDER_RATIO_FIT, 0);
                // The read-back is part of the timed call, so both this side and the CPU
                // conversion end with RGBA pixels in main memory.
                test::read_texture(target.get_pre_pass_render_target_texture(), kWidth, kHeight);
            }));
            pass.reset();
            target.clear_resource();
        }
        canvas.end_render();
        // The parameters change outside the timed calls, so switching between the plain and the
        // filtered chain is not itself measured as a separate call.
        engine.update_video_transform_params(&plain);
        chain.push_back(time_per_frame(frames, [&] { engine.render(); }));
        engine.update_video_transform_params(&filtered);
        chain_filtered.push_back(time_per_frame(frames, [&] { engine.render(); }));
        cpu_convert.push_back(time_per_frame(frames, [&] {
            const AVFrame *f = frame->frame();
            // libyuv's ABGR is R, G, B, A in memory.
            libyuv::I420ToABGR(f->data[0], f->linesize[0], f->data[1], f->linesize[1], f->data[2], f->linesize[2],
                               rgba.data(), kWidth * 4, kWidth, kHeight);
        }));
    }
    print_ratio("chain (YUV, scaling, canvas)", chain, bare);
    print_ratio("chain + colour vision + panorama", chain_filtered, bare);
    // This row has its own baseline, the CPU conversion, because the bare draw never brings its
    // pixels back.
    print_ratio("YUV pass + RGBA read-back", pass_read, cpu_convert);
    // Called while the canvas and the context still exist; both are declared before the engine and
    // so outlive it.
    engine.clear_resource();
    return 0;
}
