/*
 * Applies view size, ratio and transform changes to the canvas render, and does nothing while
 * there is none.
 */
#include "component/player/player_command/change_canvas_commands.h"

#include "module/render/video/canvas_render.h"

namespace ZMedia {

namespace {

// Compared as an int before the cast. A ratio added after RENDER_RATIO_FIT_4_3 needs the upper
// bound moved, or it falls back to RENDER_RATIO_FIT.
RenderRatio render_ratio_of(int value) {
    if (value < RENDER_RATIO_FIT || value > RENDER_RATIO_FIT_4_3)
        return RENDER_RATIO_FIT;
    return static_cast<RenderRatio>(value);
}

}  // namespace

ChangeRenderRatioCommand::ChangeRenderRatioCommand(ZPlayerModules *modules, int ratio)
    : PlayerCommand(PlayerCommandKind::CHANGE_RENDER_RATIO, 0), modules_(modules), ratio_(render_ratio_of(ratio)) {}

void ChangeVideoTransformParamsCommand::execute() {
    // Points at the command's own copy, which lasts only as long as the command.
    if (modules_->canvas_render)
        modules_->canvas_render->update_video_transform_params(&params_);
}

void SynchRenderSizeCommand::execute() {
    // The engine takes the height first.
    if (modules_->canvas_render)
        modules_->canvas_render->update_render_view_size(height_, width_);
}

void ChangeRenderRatioCommand::execute() {
    if (modules_->canvas_render)
        modules_->canvas_render->set_render_ratio(ratio_);
}

}  // namespace ZMedia
