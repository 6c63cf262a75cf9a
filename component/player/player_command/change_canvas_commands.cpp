#include "component/player/player_command/change_canvas_commands.h"

#include "module/render/video/canvas_render.h"

namespace ZMedia {

void ChangeVideoTransformParamsCommand::execute() {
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
