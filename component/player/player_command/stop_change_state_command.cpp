/*
 * Moves the player to STOPPED, then frees the model but keeps the slot.
 */
#include "component/player/player_command/stop_change_state_command.h"

#include "common/model/media_model.h"

namespace ZMedia {

void StopChangeStateCommand::change_state() {
    state_manager_->update_play_state(PlayerStateEnum::STOPPED, 0);
    model_slot_->reset();
}

}  // namespace ZMedia
