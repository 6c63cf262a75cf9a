/*
 * Reads the picture of a software-decoded frame back as RGBA, converts it to the byte layout the
 * application chose and sends it to the listeners. process picks the source texture and size,
 * read_rgba fetches the pixels, and to_i420 or to_nv21 repacks them into a new buffer. Nothing is
 * cached between frames, so the buffers live for one call.
 */
#include "module/render/video/pass/gl_video_data_callback_render_node_pass.h"

#include <libyuv.h>

#include <new>

#include "common/notify/notify_keys.h"
#include "common/transform/video_transform_params.h"
#include "module/render/video/engine/gl_pass_render_target.h"

namespace ZMedia {

namespace {

// I420 and NV21 of w x h: chroma planes of (w+1)/2 by (h+1)/2.
struct Yuv420Layout {
    // Rounding up gives an odd last column or row its own chroma sample: 5 x 3 has 15 luma bytes
    // and two chroma planes of 3 x 2, 27 bytes in all.
    Yuv420Layout(int w, int h) : width(w), height(h), chroma_width((w + 1) / 2), chroma_height((h + 1) / 2) {}
    size_t luma_bytes() const { return static_cast<size_t>(width) * height; }
    size_t chroma_bytes() const { return static_cast<size_t>(chroma_width) * chroma_height; }
    size_t total_bytes() const { return luma_bytes() + 2 * chroma_bytes(); }

    int width, height, chroma_width, chroma_height;
};

// Writes Y, U and V back to back without row padding, which is why each stride equals its plane's
// width. Returns null when the allocation fails.
std::unique_ptr<uint8_t[]> to_i420(const uint8_t *rgba, const Yuv420Layout &layout) {
    std::unique_ptr<uint8_t[]> out(new (std::nothrow) uint8_t[layout.total_bytes()]);
    if (!out)
        return out;
    uint8_t *y = out.get();
    uint8_t *u = y + layout.luma_bytes();
    uint8_t *v = u + layout.chroma_bytes();
    // libyuv names formats by their word order: its ABGR is R, G, B, A in memory.
    libyuv::ABGRToI420(rgba, layout.width * 4, y, layout.width, u, layout.chroma_width, v, layout.chroma_width,
                       layout.width, layout.height);
    return out;
}

// Goes through a temporary I420 copy, so two buffers of total_bytes() exist until it returns. Null
// if either allocation fails.
std::unique_ptr<uint8_t[]> to_nv21(const uint8_t *rgba, const Yuv420Layout &layout) {
    std::unique_ptr<uint8_t[]> i420 = to_i420(rgba, layout);
    std::unique_ptr<uint8_t[]> out(i420 ? new (std::nothrow) uint8_t[layout.total_bytes()] : nullptr);
    if (!out)
        return out;
    const uint8_t *y = i420.get();
    const uint8_t *u = y + layout.luma_bytes();
    const uint8_t *v = u + layout.chroma_bytes();
    // NV21 has one chroma plane of interleaved V and U pairs, hence a stride of twice the chroma
    // width.
    libyuv::I420ToNV21(y, layout.width, u, layout.chroma_width, v, layout.chroma_width, out.get(), layout.width,
                       out.get() + layout.luma_bytes(), layout.chroma_width * 2, layout.width, layout.height);
    return out;
}

}  // namespace

GLVideoDataCallbackRenderNodePass::GLVideoDataCallbackRenderNodePass(GLTextureManager *, BaseLog *log)
    : GLReadBackPass(log, "VIDEO__DATA_CALLBACK_RENDER_NODE_PASS") {}

bool GLVideoDataCallbackRenderNodePass::is_need_process(VideoFrame *, VideoTransformParams *params) {
    return params && params->is_video_data_callback_enable() && is_enable();
}

bool GLVideoDataCallbackRenderNodePass::process(VideoFrame *frame, GLPassRenderTarget *target,
                                                VideoTransformParams *params, int, int, RenderRatio, unsigned) {
    if (!target)
        return true;
    if (!frame)
        return false;
    if (frame->wrapper_flag() != WRAPPER_FLAG_DATA)
        return true;
    GL2DTexture *source = target->get_pre_pass_render_target_texture();
    // Without a usable output from an earlier pass, the frame's own texture is read instead.
    if (!source || source->texture_id() == 0)
        source = frame->texture();
    if (!source)
        return false;
    // A positive override replaces the picture's size, each dimension on its own.
    const int width = frame->override_width() > 0 ? frame->override_width() : frame->frame()->width;
    const int height = frame->override_height() > 0 ? frame->override_height() : frame->frame()->height;
    bool incomplete = false;
    // The rows are handed on as read, texture row 0 first; no flip follows.
    std::unique_ptr<uint8_t[]> rgba = read_rgba(source, 0, 0, width, height, &incomplete);
    if (incomplete)
        return true;
    const int type = params ? params->get_video_data_callback_type() : 0;
    // An empty size or a failed allocation also lands here and shares the notice for an
    // unsupported type.
    if (!rgba || type < VIDEO_DATA_CALLBACK_I420 || type > VIDEO_DATA_CALLBACK_RGBA) {
        notify_listeners(NotifyKeys::global(), NOTIFY_VIDEO_DATA_TYPE_UNSUPPORTED, 0);
        return true;
    }
    const Yuv420Layout layout(width, height);
    std::unique_ptr<uint8_t[]> converted;
    int64_t size = static_cast<int64_t>(width) * height * BYTES_PER_PIXEL;
    if (type == VIDEO_DATA_CALLBACK_I420)
        converted = to_i420(rgba.get(), layout);
    else if (type == VIDEO_DATA_CALLBACK_NV21)
        converted = to_nv21(rgba.get(), layout);
    if (type != VIDEO_DATA_CALLBACK_RGBA) {
        // Reached when a conversion could not allocate its output.
        if (!converted) {
            notify_listeners(NotifyKeys::global(), NOTIFY_VIDEO_DATA_TYPE_UNSUPPORTED, 0);
            return true;
        }
        // The size now has to describe the converted buffer: for 5 x 3 it falls from 60 bytes of
        // RGBA to 27.
        size = static_cast<int64_t>(layout.total_bytes());
    }
    // Points into a buffer owned by this call, so listeners must copy what they want to keep.
    uint8_t *data = converted ? converted.get() : rgba.get();
    notify_listeners(NotifyKeys::global(), NOTIFY_VIDEO_RENDER_DATA, 5, width, height, data, size, type);
    return true;
}

}  // namespace ZMedia
