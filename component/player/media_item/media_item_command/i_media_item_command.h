#pragma once

#include "component/player/media_item/media_item_state_enum.h"
#include <memory>

#include "component/player/player_command/i_command.h"

namespace ZMedia {

// A command of a media item's loop; its serial is always 0.
class IMediaItemCommand : public ICommand {
public:
    virtual void execute() = 0;
    virtual bool is_allow_state(MediaItemStateEnum state) = 0;
    // From the item's interrupter thread while execute() may be running.
    virtual bool interrupt() { return false; }

protected:
    explicit IMediaItemCommand(std::string name) : ICommand(std::move(name), 0) {}
};

// How the item's states and the player post to the item's loop; posting
// hands the command over.
class IMediaItemCommandHandler {
public:
    virtual ~IMediaItemCommandHandler() = default;
    virtual void post_low_priority(std::unique_ptr<IMediaItemCommand> command) = 0;
    virtual void post_high_priority(std::unique_ptr<IMediaItemCommand> command) = 0;
};

}  // namespace ZMedia
