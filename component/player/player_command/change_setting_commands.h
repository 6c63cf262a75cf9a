/*
 * Stores one int in the player's settings, with the command kind choosing the field at compile
 * time. The general execute has no body, so a new kind needs a specialisation of its own or the
 * program does not link.
 */
#pragma once

#include "component/player/player_command/player_command.h"
#include "component/player/z_player_settings.h"

namespace ZMedia {

// Writes one setting that the next prepare or seek reads.
template <PlayerCommandKind KIND>
class ChangeSettingCommand : public PlayerCommand {
public:
    ChangeSettingCommand(ZPlayerSettings *settings, int value) : PlayerCommand(KIND, 0), settings_(settings), value_(value) {}

    void execute() override;

private:
    // Borrowed: the settings must outlive the queued command.
    ZPlayerSettings *const settings_;
    const int value_;
};

// A full specialisation is an ordinary function, so without inline each source that includes this
// header would define it again.
template <>
inline void ChangeSettingCommand<PlayerCommandKind::CHANGE_DECODER_TYPE>::execute() {
    settings_->decode_type = value_;
}
template <>
inline void ChangeSettingCommand<PlayerCommandKind::CHANGE_START_ACTION>::execute() {
    settings_->start_action = value_;
}
template <>
inline void ChangeSettingCommand<PlayerCommandKind::CHANGE_SEEK_MODE>::execute() {
    settings_->seek_mode = value_;
}

using ChangeDecoderTypeCommand = ChangeSettingCommand<PlayerCommandKind::CHANGE_DECODER_TYPE>;
using ChangeStartActionCommand = ChangeSettingCommand<PlayerCommandKind::CHANGE_START_ACTION>;
using ChangeSeekModeCommand = ChangeSettingCommand<PlayerCommandKind::CHANGE_SEEK_MODE>;

}  // namespace ZMedia
