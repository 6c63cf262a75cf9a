/*
 * Moves the player's state machine to END, under serial 0.
 */
#pragma once

#include "component/player/player_command/change_state_command.h"

namespace ZMedia {

class EndChangeStateCommand : public ChangeStateCommand {
public:
    explicit EndChangeStateCommand(StateManager<PlayerStateEnum> *state_manager)
        : ChangeStateCommand(PlayerCommandKind::END_CHANGE_STATE, state_manager, 0) {}

protected:
    // The 0 is the count of values that follow the state.
    void change_state() override { state_manager_->update_play_state(PlayerStateEnum::END, 0); }
};

}  // namespace ZMedia
