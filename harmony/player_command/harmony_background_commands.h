#pragma once

#include <atomic>

#include "common/fsm/state_manager.h"
#include "common/log/logable.h"
#include "component/player/player_command/i_player_command.h"
#include "component/player/player_command/i_player_command_handler.h"
#include "component/player/player_command/player_command_kind.h"
#include "harmony/player_command/background_flags.h"

namespace ZMedia {

struct ZHarmonyPlayerModules;

// Base of the two background commands: they act on the state the loop asked
// them about just before executing.
class HarmonyBackgroundCommand : public IPlayerCommand, public Logable {
public:
    bool is_allow_state(PlayerStateEnum state) final;

protected:
    HarmonyBackgroundCommand(PlayerCommandKind kind, BaseLog *log, BackgroundFlags *flags,
                             StateManager<PlayerStateEnum> *state_manager,
                             const std::atomic<int> *serial, IPlayerCommandHandler *handler);

    const PlayerCommandKind kind_;
    BackgroundFlags *const flags_;
    StateManager<PlayerStateEnum> *const state_manager_;
    const std::atomic<int> *const serial_;
    IPlayerCommandHandler *const handler_;
    PlayerStateEnum state_ = PlayerStateEnum::NONE;
};

// Pauses rendering while the application is in the background, unless
// background playback is on.
class HarmonyEnterBackgroundCommand : public HarmonyBackgroundCommand {
public:
    HarmonyEnterBackgroundCommand(BaseLog *log, BackgroundFlags *flags,
                                  StateManager<PlayerStateEnum> *state_manager,
                                  const std::atomic<int> *serial, IPlayerCommandHandler *handler);
    void execute() override;
};

// Plays again what the background paused, when still paused by it, and
// turns the GL environments on again, rebuilding a texture pool that was
// emptied meanwhile.
class HarmonyEnterForegroundCommand : public HarmonyBackgroundCommand {
public:
    HarmonyEnterForegroundCommand(ZHarmonyPlayerModules *platform, BaseLog *log, BackgroundFlags *flags,
                                  StateManager<PlayerStateEnum> *state_manager,
                                  const std::atomic<int> *serial, IPlayerCommandHandler *handler,
                                  bool is_live);
    void execute() override;

private:
    ZHarmonyPlayerModules *const platform_;
    const bool is_live_;
};

}  // namespace ZMedia
