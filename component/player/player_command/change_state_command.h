#pragma once

#include "common/fsm/state_manager.h"
#include "component/player/player_command/player_command.h"

namespace ZMedia {

// Base of the commands that move the player's state machine.
class ChangeStateCommand : public PlayerCommand {
protected:
    ChangeStateCommand(PlayerCommandKind kind, StateManager<PlayerStateEnum> *state_manager, int serial)
        : PlayerCommand(kind, serial), state_manager_(state_manager) {}

    StateManager<PlayerStateEnum> *const state_manager_;
};

}  // namespace ZMedia
