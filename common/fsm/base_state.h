#pragma once

#include "common/notify/notify_args.h"

namespace ZMedia {

// One state of a state machine. The enter values come as a typed record (the
// same one notifications use), so a state never reads a value with the wrong
// width; argc counts them.
class BaseState {
public:
    virtual ~BaseState() = default;
    virtual void on_state_enter(int argc, const NotifyArgs &args) = 0;
    virtual void on_state_exit() = 0;
    // Called from another thread to cut a blocking enter action short.
    virtual void interrupt() {}
};

}  // namespace ZMedia
