/*
 * Frees the platform's GL side in two steps, textures first and their environments later.
 */
#include "harmony/player_state/harmony_release_state.h"

#include "harmony/player/z_harmony_player_modules.h"

namespace ZMedia {

void HarmonyReleaseState::on_stop_platform_modules() {
    if (platform_->texture_manager)
        platform_->texture_manager->destory_textures();
}

void HarmonyReleaseState::on_release_platform_modules() {
    // The manager was built on one of the environments cleared below, so it goes first.
    platform_->texture_manager.reset();
    platform_->canvas_engine = nullptr;
    platform_->canvas_environment.reset();
    platform_->environments.clear();
}

}  // namespace ZMedia
