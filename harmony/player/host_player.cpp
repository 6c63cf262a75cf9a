/*
 * Supplies the player's states from the platform's factory, with every state and the surface
 * command sharing the one platform_ member.
 */
#include "harmony/player/host_player.h"

#include "harmony/player/player_surface.h"
#include "harmony/player_state/harmony_player_states.h"

namespace ZMedia {

// The player passes itself as the command handler, so the surface change goes through its command
// queue instead of touching platform_ directly here.
void HostPlayer::set_surface_id(uint64_t surface_id) { post_surface(surface_id, &platform_, this, log_); }

std::unique_ptr<BaseState> HostPlayer::create_init_state() {
    return HarmonyPlayerStates::create_init_state(state_context(), &platform_, local_dir_);
}

std::unique_ptr<BaseState> HostPlayer::create_prepare_state() {
    return HarmonyPlayerStates::create_prepare_state(state_context(), &platform_);
}

std::unique_ptr<BaseState> HostPlayer::create_release_state() {
    return HarmonyPlayerStates::create_release_state(state_context(), &platform_);
}

std::unique_ptr<BaseState> HostPlayer::create_media_item_prepare_state() {
    return HarmonyPlayerStates::create_media_item_prepare_state(state_context(), &platform_);
}

}  // namespace ZMedia
