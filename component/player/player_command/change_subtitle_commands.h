#pragma once

#include <string>

#include "component/player/player_command/player_command.h"
#include "component/player/z_player_modules.h"

namespace ZMedia {

// Loads the model's subtitle of that name in place of the current one.
class ChangeSubtitleCommand : public PlayerCommand {
public:
    ChangeSubtitleCommand(ZPlayerModules *modules, std::string name)
        : PlayerCommand(PlayerCommandKind::CHANGE_SUBTITLE, 0), modules_(modules), name_(std::move(name)) {}

    void execute() override;

private:
    ZPlayerModules *const modules_;
    const std::string name_;
};

// Shows or hides the subtitle cues: the canvas then follows them or not.
class ChangeSubtitleEnableCommand : public PlayerCommand {
public:
    ChangeSubtitleEnableCommand(ZPlayerModules *modules, bool enable)
        : PlayerCommand(PlayerCommandKind::CHANGE_SUBTITLE_ENABLE, 0), modules_(modules), enable_(enable) {}

    void execute() override;

private:
    ZPlayerModules *const modules_;
    const bool enable_;
};

}  // namespace ZMedia
