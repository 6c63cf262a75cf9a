#pragma once

#include <memory>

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
    HarmonyInitState(const PlayerStateContext &context, ZHarmonyPlayerModules *platform)
        : Logable(context.log), context_(context), platform_(platform) {}

    void on_state_enter(int argc, const NotifyArgs &args) override;
    void on_state_exit() override {}

protected:
    // Where the decoders come from.
    virtual std::unique_ptr<IDecoderComponentFactory> create_decoder_component_factory();

private:
    // The off-screen environments, sharing one context's objects, and the
    // texture pool on the first of them.
    void build_gl_environments();
    // The render engine, the render thread's module, the "video" node with
    // its passes and the video sub render.
    void build_canvas();

    PlayerStateContext context_;
    ZHarmonyPlayerModules *const platform_;
};

}  // namespace ZMedia
