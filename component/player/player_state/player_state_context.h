#pragma once

#include "common/fsm/state_manager.h"
#include "component/player/player_state/player_state_enum.h"

namespace ZMedia {

class BaseLog;
class INotifyListener;
class IPlayerCommandHandler;
class PlayerGenerations;
struct ZPlayerModules;
struct ZPlayerSettings;

// What every player state works with: the player's modules, settings, state
// machine, command posting, listener (the player's on_notify), log and the
// generations that stale commands are checked against. All belong to the player.
struct PlayerStateContext {
    ZPlayerModules *modules;
    ZPlayerSettings *settings;
    StateManager<PlayerStateEnum> *state_manager;
    IPlayerCommandHandler *handler;
    INotifyListener *listener;
    BaseLog *log;
    PlayerGenerations *generations;
};

}  // namespace ZMedia
