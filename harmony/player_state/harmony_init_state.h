#pragma once

#include <memory>
#include <string>

#include "common/fsm/base_state.h"
#include "common/log/logable.h"
#include "component/player/player_state/player_state_context.h"

namespace ZMedia {

class IDecoderComponentFactory;

// INIT: builds the player's long-lived modules once, in the order the
// pipeline needs them, the player listening to each that reports. Starts no
// thread.
class HarmonyInitState : public BaseState, public Logable {
public:
    // Subtitles are downloaded into `local_dir`.
    HarmonyInitState(const PlayerStateContext &context, std::string local_dir)
        : Logable(context.log), context_(context), local_dir_(std::move(local_dir)) {}

    void on_state_enter(int argc, const NotifyArgs &args) override;
    void on_state_exit() override {}

protected:
    // Where the decoders come from.
    virtual std::unique_ptr<IDecoderComponentFactory> create_decoder_component_factory();

private:
    void build_subtitle_modules();

    PlayerStateContext context_;
    const std::string local_dir_;
};

}  // namespace ZMedia
