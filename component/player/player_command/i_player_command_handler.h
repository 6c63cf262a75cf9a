#pragma once

#include <memory>

#include "component/player/player_command/i_player_command.h"

namespace ZMedia {

// How states, commands and notifications hand commands to the player. Posting
// hands the command over; any thread may post.
class IPlayerCommandHandler {
public:
    virtual ~IPlayerCommandHandler() = default;
    virtual void post_low_priority(std::unique_ptr<IPlayerCommand> command) = 0;
    virtual void post_high_priority(std::unique_ptr<IPlayerCommand> command) = 0;
};

}  // namespace ZMedia
