#pragma once

#include <memory>
#include <string>

#include "common/fsm/base_state.h"
#include "component/player/player_state/player_state_context.h"

namespace ZMedia {

struct ZHarmonyPlayerModules;

// The four states the platform gives a player, for every player class that
// runs on them (the JS-bound player, the host player of tests and tools).
struct HarmonyPlayerStates {
    static std::unique_ptr<BaseState> create_init_state(const PlayerStateContext &context,
                                                          ZHarmonyPlayerModules *platform,
                                                          const std::string &local_dir);
    static std::unique_ptr<BaseState> create_prepare_state(const PlayerStateContext &context,
                                                          ZHarmonyPlayerModules *platform);
    static std::unique_ptr<BaseState> create_release_state(const PlayerStateContext &context,
                                                          ZHarmonyPlayerModules *platform);
    static std::unique_ptr<BaseState> create_media_item_prepare_state(const PlayerStateContext &context,
                                                          ZHarmonyPlayerModules *platform);
};

}  // namespace ZMedia
