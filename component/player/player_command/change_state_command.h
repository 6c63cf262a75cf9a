#pragma once

#include "common/fsm/state_manager.h"
#include "component/player/player_command/player_command.h"
#include "component/player/player_generations.h"

namespace ZMedia {

// Base of the commands that move the player's state machine. One posted for
// a pipeline or a seek that has since moved on does nothing.
class ChangeStateCommand : public PlayerCommand {
public:
    void execute() final {
        if (!guard_.moved_on())
            change_state();
    }

protected:
    ChangeStateCommand(PlayerCommandKind kind, StateManager<PlayerStateEnum> *state_manager, int serial,
                       StaleGuard guard = StaleGuard())
        : PlayerCommand(kind, serial), state_manager_(state_manager), guard_(guard) {}

    virtual void change_state() = 0;

    StateManager<PlayerStateEnum> *const state_manager_;

private:
    const StaleGuard guard_;
};

// A change to a state that takes no values.
template <PlayerCommandKind KIND, PlayerStateEnum TARGET>
class PlainChangeStateCommand : public ChangeStateCommand {
public:
    explicit PlainChangeStateCommand(StateManager<PlayerStateEnum> *state_manager, int serial = 0,
                                     StaleGuard guard = StaleGuard())
        : ChangeStateCommand(KIND, state_manager, serial, guard) {}

protected:
    void change_state() override { state_manager_->update_play_state(TARGET, 0); }
};

// These two belong to no serial.
using InitChangeStateCommand = PlainChangeStateCommand<PlayerCommandKind::INIT_CHANGE_STATE, PlayerStateEnum::INIT>;
using EndChangeStateCommand = PlainChangeStateCommand<PlayerCommandKind::END_CHANGE_STATE, PlayerStateEnum::END>;
using FirstFramePauseChangeStateCommand =
    PlainChangeStateCommand<PlayerCommandKind::FIRST_FRAME_PAUSE_CHANGE_STATE, PlayerStateEnum::FIRST_FRAME_PAUSE>;
using PauseChangeStateCommand =
    PlainChangeStateCommand<PlayerCommandKind::PAUSE_CHANGE_STATE, PlayerStateEnum::PAUSED>;
using PauseRenderChangeStateCommand =
    PlainChangeStateCommand<PlayerCommandKind::PAUSE_RENDER_CHANGE_STATE, PlayerStateEnum::PAUSED_RENDER>;
using CompleteChangeStateCommand =
    PlainChangeStateCommand<PlayerCommandKind::COMPLETE_CHANGE_STATE, PlayerStateEnum::COMPLETED>;

}  // namespace ZMedia
