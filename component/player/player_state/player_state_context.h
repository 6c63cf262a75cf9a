#pragma once

#include "common/fsm/state_manager.h"
#include "component/player/player_state/player_state_enum.h"

namespace ZMedia {

class BaseLog;
class INotifyListener;
class IPlayerCommandHandler;
class PlayerGenerations;
class RenderedStreamEnds;
struct ZPlayerModules;
struct ZPlayerSettings;

// What every player state works with: the player's modules, settings, state
// machine, command posting, listener (the player's on_notify), log and the
// generations that stale commands are checked against, and the ends of the
// rendered streams. All belong to the player.
struct PlayerStateContext {
    ZPlayerModules *modules;
    ZPlayerSettings *settings;
    StateManager<PlayerStateEnum> *state_manager;
    IPlayerCommandHandler *handler;
    INotifyListener *listener;
    BaseLog *log;
    PlayerGenerations *generations;
    // Which rendered streams of the play have not ended.
    RenderedStreamEnds *ends;
};

}  // namespace ZMedia
