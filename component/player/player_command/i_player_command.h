#pragma once

#include "component/player/player_command/i_command.h"
#include "component/player/player_state/player_state_enum.h"

namespace ZMedia {

class IPlayerCommand : public ICommand {
public:
    // Runs on the command loop.
    virtual void execute() = 0;
    virtual bool is_allow_state(PlayerStateEnum state) = 0;
    // Runs on the interrupter thread while execute() may be running, so a
    // command that does work here guards its own data. Most have none.
    virtual bool interrupt() { return false; }

protected:
    using ICommand::ICommand;
};

}  // namespace ZMedia
