#pragma once

#include "common/transform/video_transform_params.h"
#include "component/player/player_command/player_command.h"
#include "component/player/z_player_modules.h"
#include "module/render/video/engine/render_ratio.h"

namespace ZMedia {

// Gives the render engine a copy of the video params taken when the command
// was made, so later changes of the player's record wait for their own command.
class ChangeVideoTransformParamsCommand : public PlayerCommand {
public:
    ChangeVideoTransformParamsCommand(ZPlayerModules *modules, const VideoTransformParams &params)
        : PlayerCommand(PlayerCommandKind::CHANGE_VIDEO_TRANSFORM_PARAMS, 0), modules_(modules), params_(params) {}

    void execute() override;

private:
    ZPlayerModules *const modules_;
    VideoTransformParams params_;
};

// The size of the view the picture is placed in.
class SynchRenderSizeCommand : public PlayerCommand {
public:
    SynchRenderSizeCommand(ZPlayerModules *modules, int width, int height)
        : PlayerCommand(PlayerCommandKind::SYNCH_RENDER_SIZE, 0), modules_(modules), width_(width), height_(height) {}

    void execute() override;

private:
    ZPlayerModules *const modules_;
    const int width_;
    const int height_;
};

// Any value from the application: one that names no ratio fits the picture.
class ChangeRenderRatioCommand : public PlayerCommand {
public:
    ChangeRenderRatioCommand(ZPlayerModules *modules, int ratio);

    void execute() override;

private:
    ZPlayerModules *const modules_;
    const RenderRatio ratio_;
};

}  // namespace ZMedia
