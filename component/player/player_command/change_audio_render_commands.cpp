/*
 * Gives each audio setting its own execute, which passes the value to the audio render; while the
 * modules hold no render, the command does nothing.
 */
#include "component/player/player_command/change_audio_render_commands.h"

#include "module/render/audio/audio_render.h"

namespace ZMedia {

template <>
void ChangeVolumeCommand::execute() {
    if (modules_->audio_render)
        modules_->audio_render->set_volume(value_);
}

template <>
void ChangeMuteCommand::execute() {
    if (modules_->audio_render)
        modules_->audio_render->set_mute(value_);
}

template <>
void ChangeAudioDataCallbackEnableCommand::execute() {
    if (modules_->audio_render)
        modules_->audio_render->set_audio_data_notify_enable(value_);
}

}  // namespace ZMedia
