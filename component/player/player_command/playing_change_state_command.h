#pragma once

#include "component/player/player_command/change_state_command.h"

namespace ZMedia {

class PlayingChangeStateCommand : public ChangeStateCommand {
public:
    PlayingChangeStateCommand(StateManager<PlayerStateEnum> *state_manager, bool is_live, int serial,
                              StaleGuard guard = StaleGuard())
        : ChangeStateCommand(PlayerCommandKind::PLAYING_CHANGE_STATE, state_manager, serial, guard),
          is_live_(is_live) {}

protected:
    void change_state() override { state_manager_->update_play_state(PlayerStateEnum::PLAYING, 1, is_live_); }

private:
    const bool is_live_;
};

}  // namespace ZMedia
