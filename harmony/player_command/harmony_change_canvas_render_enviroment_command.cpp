#include "harmony/player_command/harmony_change_canvas_render_enviroment_command.h"

#include "module/render/video/engine/gl_canvas_render_engine.h"

namespace ZMedia {

void HarmonyChangeCanvasRenderEnviromentCommand::execute() {
    if (environment_) {
        if (PBufferEGLEnviroment *share = platform_->environments.find(PlatformEnvironments::TRANSFORMER))
            environment_->start(share);
    }
    // The engine lets go of the old window before it is freed.
    if (platform_->canvas_engine)
        platform_->canvas_engine->set_render_enviroment(environment_.get());
    platform_->canvas_environment = std::move(environment_);
}

}  // namespace ZMedia
