/*
 * Answers a pending screenshot request by reading the middle of the previous pass's texture and
 * passing the pixels to the listeners. is_need_process lets a frame through while the request is
 * set, and process clears it once a success or failure notice has gone out.
 */
#include "module/render/video/pass/gl_shoot_video_render_node_pass.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/notify/notify_keys.h"
#include "common/transform/video_transform_params.h"
#include "module/render/video/engine/gl_pass_render_target.h"

namespace ZMedia {

namespace {

// Swaps rows from the outside in through one spare row. With height 5 it swaps rows 0 and 4, then
// 1 and 3, and row 2 stays.
void flip_rows(uint8_t *pixels, int width, int height, int bytes_per_pixel) {
    const size_t row = static_cast<size_t>(width) * bytes_per_pixel;
    std::vector<uint8_t> spare(row);
    for (int i = 0; i < height / 2; ++i) {
        uint8_t *top = pixels + row * i;
        uint8_t *bottom = pixels + row * (height - 1 - i);
        std::memcpy(spare.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, spare.data(), row);
    }
}

}  // namespace

GLShootVideoRenderNodePass::GLShootVideoRenderNodePass(GLTextureManager *, BaseLog *log)
    : GLReadBackPass(log, "SHOOT_VIDEO_RENDER_NODE_PASS") {}

bool GLShootVideoRenderNodePass::is_need_process(VideoFrame *, VideoTransformParams *params) {
    return params && params->need_shoot_video() && is_enable();
}

bool GLShootVideoRenderNodePass::process(VideoFrame *, GLPassRenderTarget *target, VideoTransformParams *params,
                                         int view_width, int view_height, RenderRatio, unsigned) {
    if (!target)
        return true;
    GL2DTexture *source = target->get_pre_pass_render_target_texture();
    if (!source || source->texture_id() == 0)
        return true;
    int width = std::min(view_width, target->get_render_target_width());
    const int height = std::min(view_height, target->get_render_target_height());
    // Rounds down to a multiple of 8 before the rectangle is centred: a view 1100 wide and a
    // target of 1085 give width 1080 and x = 10.
    width -= width % 8;
    bool incomplete = false;
    std::unique_ptr<uint8_t[]> pixels =
        read_rgba(source, (view_width - width) / 2, (view_height - height) / 2, width, height, &incomplete);
    // The request stays pending while the picture cannot be read.
    if (incomplete)
        return true;
    // A width below 8 has become 0 and ends in the failure notice. The buffer is freed when
    // process returns, so a listener that keeps the picture must copy it.
    if (pixels) {
        flip_rows(pixels.get(), width, height, BYTES_PER_PIXEL);
        notify_listeners(NotifyKeys::global(), NOTIFY_SHOOT_VIDEO_SUCCESS, 4, pixels.get(), width, height,
                         static_cast<int>(BYTES_PER_PIXEL));
    } else {
        notify_listeners(NotifyKeys::global(), NOTIFY_SHOOT_VIDEO_FAILED, 0);
    }
    if (params)
        params->reset_shoot_video();
    return true;
}

}  // namespace ZMedia
