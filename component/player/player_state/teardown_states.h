#pragma once

#include "common/fsm/base_state.h"
#include "component/player/player_state/player_state_context.h"

namespace ZMedia {

// STOPPED: the pipeline of the play is torn down; the modules stay built.
class StopState : public BaseState {
public:
    explicit StopState(const PlayerStateContext &context) : context_(context) {}
    void on_state_enter(int argc, const NotifyArgs &args) override;
    void on_state_exit() override {}

private:
    PlayerStateContext context_;
};

// MISTAKE: as STOPPED, but the subtitles keep their download until the next
// teardown; the error code reached the application before.
class ErrorState : public BaseState {
public:
    explicit ErrorState(const PlayerStateContext &context) : context_(context) {}
    void on_state_enter(int argc, const NotifyArgs &args) override;
    void on_state_exit() override {}

private:
    PlayerStateContext context_;
};

// RELEASE: tears everything down, input first so that a blocking read ends
// before the consumers are joined, and frees every module. The platform
// stops and frees its own resources in the two hooks.
class ReleaseState : public BaseState {
public:
    explicit ReleaseState(const PlayerStateContext &context) : context_(context) {}
    void on_state_enter(int argc, const NotifyArgs &args) override;
    void on_state_exit() override {}

protected:
    virtual void on_stop_platform_modules() = 0;
    virtual void on_release_platform_modules() = 0;

    PlayerStateContext context_;
};

// END: the player's last state.
class EndState : public BaseState {
public:
    void on_state_enter(int argc, const NotifyArgs &args) override {}
    void on_state_exit() override {}
};

}  // namespace ZMedia
