#pragma once

#include <string>

namespace ZMedia {

// A command of a player or a media item. `name` is the class name (logs,
// refusal reports, the hand-over's refusal check); `serial` is the owner's
// serial at creation, or 0 for a command that belongs to no serial.
class ICommand {
public:
    virtual ~ICommand() = default;

    const std::string name;
    const int serial;

protected:
    ICommand(std::string command_name, int command_serial)
        : name(std::move(command_name)), serial(command_serial) {}
};

}  // namespace ZMedia
