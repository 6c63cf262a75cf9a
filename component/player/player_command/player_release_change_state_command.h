#pragma once

#include <memory>

#include "component/player/player_command/change_state_command.h"

namespace ZMedia {

class MediaModel;

// Enters RELEASE, then frees the model the player was playing.
class PlayerReleaseChangeStateCommand : public ChangeStateCommand {
public:
    PlayerReleaseChangeStateCommand(StateManager<PlayerStateEnum> *state_manager,
                                    std::unique_ptr<MediaModel> *model_slot)
        : ChangeStateCommand(PlayerCommandKind::RELEASE_CHANGE_STATE, state_manager, 0),
          model_slot_(model_slot) {}

protected:
    void change_state() override;

private:
    std::unique_ptr<MediaModel> *const model_slot_;
};

}  // namespace ZMedia
