/*
 * Moves the player's state machine to MISTAKE with the code of the failure, unless the guard has
 * moved on.
 */
#pragma once

#include "common/notify/notify_type.h"
#include "component/player/player_command/change_state_command.h"

namespace ZMedia {

class ErrorChangeStateCommand : public ChangeStateCommand {
public:
    ErrorChangeStateCommand(StateManager<PlayerStateEnum> *state_manager, NotifyType code,
                            StaleGuard guard = StaleGuard())
        : ChangeStateCommand(PlayerCommandKind::ERROR_CHANGE_STATE, state_manager, 0, guard), code_(code) {}

protected:
    // The 1 counts the values after it, here the code alone.
    void change_state() override { state_manager_->update_play_state(PlayerStateEnum::MISTAKE, 1, code_); }

private:
    const NotifyType code_;
};

}  // namespace ZMedia
