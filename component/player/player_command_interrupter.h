#pragma once

#include "component/player/command_interrupter.h"
#include "component/player/player_command/i_player_command.h"

namespace ZMedia {

// A newer player serial cuts short a command of an older one; commands of
// serial 0 belong to none and run to their end.
class PlayerCommandInterrupter : public CommandInterrupter<IPlayerCommand> {
public:
    PlayerCommandInterrupter()
        : CommandInterrupter<IPlayerCommand>([](const IPlayerCommand &running, int serial) {
              return running.serial != 0 && running.serial < serial;
          }) {}
};

}  // namespace ZMedia
