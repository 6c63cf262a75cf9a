#pragma once

#include <memory>

#include "common/fsm/base_state.h"
#include "common/log/logable.h"
#include "component/player/player_state/player_state_context.h"

namespace ZMedia {

class DeviceInfomation;
class IDecoderComponentFactory;
struct ZHarmonyPlayerModules;

// INIT: builds the player's long-lived modules once, in the order the
// pipeline needs them, the player listening to each that reports. Starts no
// thread and makes no GL call of its own; rendering waits for a window.
class HarmonyInitState : public BaseState, public Logable {
public:
    // The device gives the decoders the platform's API level and version;
    // without one they take those of no particular device.
    HarmonyInitState(const PlayerStateContext &context, ZHarmonyPlayerModules *platform,
                     const DeviceInfomation *device = nullptr)
        : Logable(context.log), context_(context), platform_(platform), device_(device) {}

    void on_state_enter(int argc, const NotifyArgs &args) override;
    void on_state_exit() override {}

private:
    // Video on the OS decoder into the pool's textures, or in software, by
    // the decode priority of the play.
    std::unique_ptr<IDecoderComponentFactory> create_decoder_component_factory();
    // The off-screen environments, sharing one context's objects, and the
    // texture pool on the first of them.
    void build_gl_environments();
    // The render engine, the render thread's module, the "video" node with
    // its passes and the video sub render.
    void build_canvas();

    PlayerStateContext context_;
    ZHarmonyPlayerModules *const platform_;
    const DeviceInfomation *const device_;
};

}  // namespace ZMedia
