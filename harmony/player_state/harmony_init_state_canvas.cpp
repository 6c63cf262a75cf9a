// INIT's GL side: environments, texture pool and the canvas render.
#include "component/player/z_player_modules.h"
#include "harmony/player/z_harmony_player_modules.h"
#include "harmony/player_state/harmony_init_state.h"
#include "module/clock/sync_clock_manager.h"
#include "module/render/video/canvas_render.h"
#include "module/render/video/engine/gl_canvas_render_engine.h"
#include "module/render/video/engine/video_render_node_builder.h"
#include "module/render/video/video_sub_render2.h"

namespace ZMedia {

namespace {

// With a null share_context the environment shares objects with no other; otherwise it is created
// to share with the given context.
std::unique_ptr<PBufferEGLEnviroment> make_pbuffer(void *share_context, BaseLog *log) {
    return std::make_unique<PBufferEGLEnviroment>(PBufferEGLEnviroment::default_width(),
                                                  PBufferEGLEnviroment::default_height(), share_context, log);
}

}  // namespace

// TEXTURE_MANAGER goes first because the other two are created with its context. That is what lets
// a texture of the pool, which works on the first environment, be used from the decode and
// transformer contexts too.
void HarmonyInitState::build_gl_environments() {
    PlatformEnvironments &environments = platform_->environments;
    PBufferEGLEnviroment *textures =
        environments.add(PlatformEnvironments::TEXTURE_MANAGER, make_pbuffer(nullptr, log_));
    environments.add(PlatformEnvironments::HARDWARE_DECODE, make_pbuffer(textures->get_context(), log_));
    environments.add(PlatformEnvironments::TRANSFORMER, make_pbuffer(textures->get_context(), log_));
    platform_->texture_manager = std::make_unique<GLTextureManager>(log_, textures);
}

// Needs the texture manager and the clock manager already built, as both are handed on as raw
// pointers.
void HarmonyInitState::build_canvas() {
    ZPlayerModules &modules = *context_.modules;
    GLTextureManager *textures = platform_->texture_manager.get();
    auto *engine = new GLCanvasRenderEngine(textures, log_);
    // A second, plain pointer to the engine given to the canvas render below.
    // HarmonyChangeCanvasRenderEnviromentCommand swaps windows through it, and HarmonyReleaseState
    // sets it to null.
    platform_->canvas_engine = engine;
    modules.canvas_render = std::make_unique<CanvasRender>(engine, modules.clock_manager.get(), false, log_);
    modules.canvas_render->add_notify_listener(context_.listener);
    // Built before the video sub render, which takes the node in its constructor.
    modules.video_render_node = build_video_render_node(engine, textures, context_.listener, log_);
    modules.canvas_render->add_video_sub_render(
        new VideoSubRender2(log_, modules.clock_manager.get(), modules.video_render_node));
}

}  // namespace ZMedia
