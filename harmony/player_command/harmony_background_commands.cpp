/*
 * Two commands that let playback follow the application into the background and back. Neither
 * changes the state itself: each looks at the flags and at the state seen in is_allow_state, then
 * posts a state change command where one is needed. The background command raises
 * background_pause_pending, the player's state listener marks the resulting pause, and the
 * foreground command uses that mark, then clears both flags and brings the GL side back.
 */
#include "harmony/player_command/harmony_background_commands.h"

#include <memory>

#include "component/player/player_command/change_state_command.h"
#include "component/player/player_command/playing_change_state_command.h"
#include "harmony/player/z_harmony_player_modules.h"

namespace ZMedia {

HarmonyBackgroundCommand::HarmonyBackgroundCommand(PlayerCommandKind kind, BaseLog *log,
                                                   BackgroundFlags *flags,
                                                   StateManager<PlayerStateEnum> *state_manager,
                                                   const std::atomic<int> *serial,
                                                   IPlayerCommandHandler *handler)
    : IPlayerCommand(get_player_command_name(kind), 0), Logable(log), kind_(kind), flags_(flags),
      state_manager_(state_manager), serial_(serial), handler_(handler) {}

// Must run before execute, which has no state argument and relies on the one stored here.
bool HarmonyBackgroundCommand::is_allow_state(PlayerStateEnum state) {
    state_ = state;
    return is_player_command_allowed(kind_, state);
}

HarmonyEnterBackgroundCommand::HarmonyEnterBackgroundCommand(
    BaseLog *log, BackgroundFlags *flags, StateManager<PlayerStateEnum> *state_manager,
    const std::atomic<int> *serial, IPlayerCommandHandler *handler)
    : HarmonyBackgroundCommand(PlayerCommandKind::ENTER_BACKGROUND, log, flags, state_manager,
                               serial, handler) {}

void HarmonyEnterBackgroundCommand::execute() {
    // Back in the foreground already, or playing on in the background.
    if (!flags_->in_background || flags_->background_play_enable)
        return;
    // Only a player that is playing or seeking has anything to pause. In other states no pause is
    // posted and no flag is raised, so the return to the foreground will not start it.
    if (state_ != PlayerStateEnum::PLAYING && state_ != PlayerStateEnum::SEEKING)
        return;
    ZLOG(log_, LOG_LEVEL_INFO, "background pauses rendering in state=%d", static_cast<int>(state_));
    // The serial is loaded now, not when the command was created, so the pause carries the value
    // current at execution.
    handler_->post_low_priority(
        std::make_unique<PauseRenderChangeStateCommand>(state_manager_, serial_->load()));
    flags_->background_pause_pending = true;
}

HarmonyEnterForegroundCommand::HarmonyEnterForegroundCommand(
    ZHarmonyPlayerModules *platform, BaseLog *log, BackgroundFlags *flags, StateManager<PlayerStateEnum> *state_manager,
    const std::atomic<int> *serial, IPlayerCommandHandler *handler, bool is_live)
    : HarmonyBackgroundCommand(PlayerCommandKind::ENTER_FOREGROUND, log, flags, state_manager,
                               serial, handler),
      platform_(platform), is_live_(is_live) {}

void HarmonyEnterForegroundCommand::execute() {
    // Gone back to the background before this ran: the marks stay for its return.
    if (flags_->in_background)
        return;
    // All three must hold. A player in PAUSED_RENDER without the background's mark stays paused.
    if (!flags_->background_play_enable && flags_->paused_by_background &&
        state_ == PlayerStateEnum::PAUSED_RENDER) {
        ZLOG(log_, LOG_LEVEL_INFO, "foreground plays again what the background paused");
        handler_->post_low_priority(
            std::make_unique<PlayingChangeStateCommand>(state_manager_, is_live_, serial_->load()));
    }
    // A background pause that a stop or play made moot must not undo a later
    // pause of the user's.
    flags_->background_pause_pending = false;
    // Cleared whether or not playback was resumed, so the next trip to the background starts from
    // clean marks.
    flags_->paused_by_background = false;
    platform_->environments.set_enable(true);
    // There may be no texture manager, since it exists only between INIT and RELEASE. Restoring
    // comes after the environments are enabled again.
    if (platform_->texture_manager)
        platform_->texture_manager->restore();
}

}  // namespace ZMedia
