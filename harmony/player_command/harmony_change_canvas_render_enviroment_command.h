#pragma once

#include <memory>

#include "component/player/player_command/player_command.h"
#include "harmony/player/z_harmony_player_modules.h"

namespace ZMedia {

// Gives the render engine a new window (or none), its context sharing the
// off-screen ones, and frees the window drawn into before. One deleted
// unrun frees what it carries.
class HarmonyChangeCanvasRenderEnviromentCommand : public PlayerCommand {
public:
    // A null environment detaches the window.
    HarmonyChangeCanvasRenderEnviromentCommand(ZHarmonyPlayerModules *platform,
                                               std::unique_ptr<HarmonyCanvasRenderEnvironment> environment)
        : PlayerCommand(PlayerCommandKind::CHANGE_CANVAS_RENDER_ENVIROMENT, 0), platform_(platform),
          environment_(std::move(environment)) {}

    void execute() override;

private:
    ZHarmonyPlayerModules *const platform_;
    std::unique_ptr<HarmonyCanvasRenderEnvironment> environment_;
};

}  // namespace ZMedia
