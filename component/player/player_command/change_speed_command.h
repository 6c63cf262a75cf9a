#pragma once

#include "component/player/player_command/player_command.h"
#include "component/player/z_player_modules.h"

namespace ZMedia {

class AudioTransformParams;
class INotifyListener;

// Gives the pre-transformer and the clocks the speed in the audio params,
// then reports it.
class ChangeSpeedCommand : public PlayerCommand {
public:
    ChangeSpeedCommand(ZPlayerModules *modules, AudioTransformParams *params, INotifyListener *listener)
        : PlayerCommand(PlayerCommandKind::CHANGE_SPEED, 0), modules_(modules), params_(params), listener_(listener) {}

    void execute() override;

private:
    ZPlayerModules *const modules_;
    AudioTransformParams *const params_;
    INotifyListener *const listener_;
};

}  // namespace ZMedia
