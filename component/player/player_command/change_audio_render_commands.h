#pragma once

#include "component/player/player_command/player_command.h"
#include "component/player/z_player_modules.h"

namespace ZMedia {

// Hands one value to the audio render, which keeps it for its next start
// when it is not running.
template <PlayerCommandKind KIND, typename V>
class ChangeAudioRenderCommand : public PlayerCommand {
public:
    ChangeAudioRenderCommand(ZPlayerModules *modules, V value) : PlayerCommand(KIND, 0), modules_(modules), value_(value) {}

    void execute() override;

private:
    ZPlayerModules *const modules_;
    const V value_;
};

using ChangeVolumeCommand = ChangeAudioRenderCommand<PlayerCommandKind::CHANGE_VOLUME, int>;
using ChangeMuteCommand = ChangeAudioRenderCommand<PlayerCommandKind::CHANGE_MUTE, bool>;
using ChangeAudioDataCallbackEnableCommand =
    ChangeAudioRenderCommand<PlayerCommandKind::CHANGE_AUDIO_DATA_CALLBACK_ENABLE, bool>;

}  // namespace ZMedia
