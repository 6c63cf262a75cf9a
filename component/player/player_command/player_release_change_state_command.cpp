#include "component/player/player_command/player_release_change_state_command.h"

#include "common/model/media_model.h"

namespace ZMedia {

void PlayerReleaseChangeStateCommand::change_state() {
    state_manager_->update_play_state(PlayerStateEnum::RELEASE, 0);
    model_slot_->reset();
}

}  // namespace ZMedia
