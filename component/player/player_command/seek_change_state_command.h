#pragma once

#include "component/player/player_command/change_state_command.h"
#include "component/player/z_player_settings.h"

namespace ZMedia {

// Reads the seek mode when it runs, so a mode set just before the seek holds.
class SeekChangeStateCommand : public ChangeStateCommand {
public:
    SeekChangeStateCommand(StateManager<PlayerStateEnum> *state_manager, long position,
                           const ZPlayerSettings *settings, int serial)
        : ChangeStateCommand(PlayerCommandKind::SEEK_CHANGE_STATE, state_manager, serial),
          position_(position), settings_(settings) {}

protected:
    void change_state() override {
        bool accurate = settings_->seek_mode.load() == 1;
        state_manager_->update_play_state(PlayerStateEnum::SEEKING, 4, position_, accurate,
                                          state_manager_->get_current_state(), serial);
    }

private:
    const long position_;
    const ZPlayerSettings *const settings_;
};

}  // namespace ZMedia
