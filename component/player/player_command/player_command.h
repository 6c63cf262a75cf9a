#pragma once

#include "component/player/player_command/i_player_command.h"
#include "component/player/player_command/player_command_kind.h"

namespace ZMedia {

// Base of every player command: its kind gives the name and the allowed
// states, so the rules stay in one table.
class PlayerCommand : public IPlayerCommand {
public:
    bool is_allow_state(PlayerStateEnum state) final {
        return is_player_command_allowed(kind_, state);
    }

protected:
    PlayerCommand(PlayerCommandKind kind, int serial)
        : IPlayerCommand(get_player_command_name(kind), serial), kind_(kind) {}

private:
    const PlayerCommandKind kind_;
};

}  // namespace ZMedia
