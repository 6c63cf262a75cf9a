#pragma once

#include <memory>
#include <string>

#include "common/fsm/base_state.h"
#include "common/log/logable.h"
#include "component/player/player_state/player_state_context.h"

namespace ZMedia {

class IDecoderComponentFactory;
struct ZHarmonyPlayerModules;

// INIT: builds the player's long-lived modules once, in the order the
// pipeline needs them, the player listening to each that reports. Starts no
// thread and makes no GL call of its own; rendering waits for a window.
class HarmonyInitState : public BaseState, public Logable {
public:
    // Subtitles are downloaded into `local_dir`.
    HarmonyInitState(const PlayerStateContext &context, ZHarmonyPlayerModules *platform, std::string local_dir)
        : Logable(context.log), context_(context), platform_(platform), local_dir_(std::move(local_dir)) {}

    void on_state_enter(int argc, const NotifyArgs &args) override;
    void on_state_exit() override {}

private:
    // Video on the OS decoder into the pool's textures, or in software, by
    // the decode priority of the play; the player's device gives the API
    // level and version (none: those of no particular device).
    std::unique_ptr<IDecoderComponentFactory> create_decoder_component_factory();
    // The off-screen environments, sharing one context's objects, and the
    // texture pool on the first of them.
    void build_gl_environments();
    // The render engine, the render thread's module, the "video" node with
    // its passes and the video sub render.
    void build_canvas();
    // The subtitle inputer and parser, the player hearing both.
    void build_subtitle_modules();

    PlayerStateContext context_;
    ZHarmonyPlayerModules *const platform_;
    const std::string local_dir_;
};

}  // namespace ZMedia
