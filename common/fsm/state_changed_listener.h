#pragma once

namespace ZMedia {

// Told of every state change, before the new state's enter action runs.
template <typename T>
class StateChangedListener {
public:
    virtual ~StateChangedListener() = default;
    virtual void on_state_changed(T state) = 0;
};

}  // namespace ZMedia
