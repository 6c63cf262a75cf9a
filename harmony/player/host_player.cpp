#include "harmony/player/host_player.h"

#include "harmony/player_state/harmony_init_state.h"
#include "harmony/player_state/harmony_prepare_state.h"
#include "harmony/player_state/harmony_release_state.h"

namespace ZMedia {

std::unique_ptr<BaseState> HostPlayer::create_init_state() {
    return std::make_unique<HarmonyInitState>(state_context());
}

std::unique_ptr<BaseState> HostPlayer::create_prepare_state() {
    return std::make_unique<HarmonyPrepareState>(state_context());
}

std::unique_ptr<BaseState> HostPlayer::create_release_state() {
    return std::make_unique<HarmonyReleaseState>(state_context());
}

std::unique_ptr<BaseState> HostPlayer::create_media_item_prepare_state() {
    return std::make_unique<HarmonyPlayerMediaItemPrepareState>(state_context());
}

}  // namespace ZMedia
