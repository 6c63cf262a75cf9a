/*
 * Creates the platform's concrete states and returns them as BaseState, so callers need not
 * include the concrete classes. Each call makes a new object owned by the caller. The states store
 * the platform pointer without owning it, so that struct has to outlive them.
 */
#include "harmony/player_state/harmony_player_states.h"

#include "harmony/player_state/harmony_init_state.h"
#include "harmony/player_state/harmony_prepare_state.h"
#include "harmony/player_state/harmony_release_state.h"

namespace ZMedia {

// The directory is copied into the state, so the caller's string may go away afterwards.
std::unique_ptr<BaseState> HarmonyPlayerStates::create_init_state(const PlayerStateContext &context,
                                                                  ZHarmonyPlayerModules *platform,
                                                                  const std::string &local_dir) {
    return std::make_unique<HarmonyInitState>(context, platform, local_dir);
}

std::unique_ptr<BaseState> HarmonyPlayerStates::create_prepare_state(const PlayerStateContext &context,
                                                                     ZHarmonyPlayerModules *platform) {
    return std::make_unique<HarmonyPrepareState>(context, platform);
}

std::unique_ptr<BaseState> HarmonyPlayerStates::create_release_state(const PlayerStateContext &context,
                                                                     ZHarmonyPlayerModules *platform) {
    return std::make_unique<HarmonyReleaseState>(context, platform);
}

// Unlike the state of create_prepare_state(), this one resets without a media model and so has a
// single set of values.
std::unique_ptr<BaseState> HarmonyPlayerStates::create_media_item_prepare_state(const PlayerStateContext &context,
                                                                                ZHarmonyPlayerModules *platform) {
    return std::make_unique<HarmonyPlayerMediaItemPrepareState>(context, platform);
}

}  // namespace ZMedia
