#pragma once

#include "component/player/player_command/change_state_command.h"

namespace ZMedia {

class InitChangeStateCommand : public ChangeStateCommand {
public:
    explicit InitChangeStateCommand(StateManager<PlayerStateEnum> *state_manager)
        : ChangeStateCommand(PlayerCommandKind::INIT_CHANGE_STATE, state_manager, 0) {}

protected:
    void change_state() override { state_manager_->update_play_state(PlayerStateEnum::INIT, 0); }
};

}  // namespace ZMedia
