#include "harmony/player/host_player.h"

#include "harmony/player_state/harmony_player_states.h"

namespace ZMedia {

std::unique_ptr<BaseState> HostPlayer::create_init_state() {
    return HarmonyPlayerStates::create_init_state(state_context(), local_dir_);
}

std::unique_ptr<BaseState> HostPlayer::create_prepare_state() {
    return HarmonyPlayerStates::create_prepare_state(state_context());
}

std::unique_ptr<BaseState> HostPlayer::create_release_state() {
    return HarmonyPlayerStates::create_release_state(state_context());
}

std::unique_ptr<BaseState> HostPlayer::create_media_item_prepare_state() {
    return HarmonyPlayerStates::create_media_item_prepare_state(state_context());
}

}  // namespace ZMedia
