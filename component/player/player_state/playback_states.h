#pragma once

#include <mutex>

#include "common/fsm/base_state.h"
#include "common/notify/i_notify_listener.h"
#include "component/player/player_state/player_state_context.h"

namespace ZMedia {

// Each starts a render that is stopped and resumes one that runs.
void start_or_resume_audio_render(PlayerStateContext &context, bool is_live);
void start_or_resume_canvas_render(PlayerStateContext &context);
// Audio and picture hold.
void pause_renders(PlayerStateContext &context);

// FIRST_FRAME_PAUSE: one frame is drawn, then everything holds.
class FirstFramePauseState : public BaseState, public INotifyListener {
public:
    explicit FirstFramePauseState(const PlayerStateContext &context) : context_(context) {}
    void on_state_enter(int argc, const NotifyArgs &args) override;
    void on_state_exit() override;
    // From the render thread: the frame is drawn, so the renders hold. Acts
    // only while the state is current.
    void on_notify(const std::string &user_type, URLType url_type, int quality, int stream_id, int stream_index,
                   AVMediaType media_type, NotifyType code, int argc, const NotifyArgs &args) override;

private:
    PlayerStateContext context_;

    // Guarded by active_mutex_, which the handler holds while it acts.
    std::mutex active_mutex_;
    bool active_ = false;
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
    void on_state_enter(int argc, const NotifyArgs &args) override;
    void on_state_exit() override {}

private:
    PlayerStateContext context_;
};

}  // namespace ZMedia
