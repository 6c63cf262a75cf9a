#pragma once

#include <mutex>

#include "common/fsm/base_state.h"
#include "component/player/player_state/player_state_context.h"

namespace ZMedia {

// Starts a render that is stopped, resumes one that runs.
void start_or_resume_audio_render(PlayerStateContext &context, bool is_live);

// FIRST_FRAME_PAUSE: one frame is drawn, then everything holds.
class FirstFramePauseState : public BaseState {
public:
    explicit FirstFramePauseState(const PlayerStateContext &context) : context_(context) {}
    void on_state_enter(int argc, const NotifyArgs &args) override;
    void on_state_exit() override {}

private:
    PlayerStateContext context_;
};

// PAUSED: decoding and rendering stop; the input keeps reading.
class PauseState : public BaseState {
public:
    explicit PauseState(const PlayerStateContext &context) : context_(context) {}
    void on_state_enter(int argc, const NotifyArgs &args) override;
    void on_state_exit() override {}

private:
    PlayerStateContext context_;
};

// PAUSED_RENDER: rendering stops; decoding goes on until the queues are full.
class PauseRenderState : public BaseState {
public:
    explicit PauseRenderState(const PlayerStateContext &context) : context_(context) {}
    void on_state_enter(int argc, const NotifyArgs &args) override;
    void on_state_exit() override {}

private:
    PlayerStateContext context_;
};

// COMPLETED: the media has ended; the last picture stays.
class CompleteState : public BaseState {
public:
    explicit CompleteState(const PlayerStateContext &context) : context_(context) {}
    void on_state_enter(int argc, const NotifyArgs &args) override {}
    void on_state_exit() override {}

private:
    PlayerStateContext context_;
};

}  // namespace ZMedia
