#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include "common/fsm/state_manager.h"
#include "common/log/base_log.h"
#include "common/log/logable.h"
#include "common/notify/i_notify_listener.h"
#include "component/player/player_command/concurrent_deque.h"
#include "component/player/player_command/i_player_command_handler.h"
#include "component/player/player_command/wake_signal.h"
#include "component/player/player_command_interrupter.h"
#include "component/player/player_state/player_state_enum.h"

namespace ZMedia {

class MediaModel;

// The platform-neutral player: one command loop runs its commands one at a
// time, high priority first, through the state machine. The platform player
// derives from it, supplies the states and hears the notifications.
//
// The loop calls back into the derived class, so a derived destructor calls
// uninit() at the latest.
class ZPlayerImpl : public StateChangedListener<PlayerStateEnum>,
                    public INotifyListener,
                    public IPlayerCommandHandler,
                    public Logable {
public:
    // Takes the logger over.
    explicit ZPlayerImpl(std::unique_ptr<BaseLog> log);
    ZPlayerImpl(const ZPlayerImpl &) = delete;
    ZPlayerImpl &operator=(const ZPlayerImpl &) = delete;
    ~ZPlayerImpl() override;

    void on_state_changed(PlayerStateEnum state) override;

    void post_low_priority(std::unique_ptr<IPlayerCommand> command) override;
    void post_high_priority(std::unique_ptr<IPlayerCommand> command) override;

    // Creates the states, starts the interrupter and the loop, and queues the
    // init command. False, doing nothing, once released or when already running.
    virtual bool init();
    // Releases first when that has not happened, then waits for the loop and
    // the interrupter. Safe to call again, and after a refused init.
    virtual bool uninit();
    // Ends the loop: queued commands are dropped unrun, then RELEASE and END
    // run once. False once released.
    bool release();

protected:
    virtual std::unique_ptr<BaseState> create_init_state() = 0;
    virtual std::unique_ptr<BaseState> create_prepare_state() = 0;
    virtual std::unique_ptr<BaseState> create_first_frame_pause_state() = 0;
    virtual std::unique_ptr<BaseState> create_playing_state() = 0;
    virtual std::unique_ptr<BaseState> create_stop_state() = 0;
    virtual std::unique_ptr<BaseState> create_end_state() = 0;
    virtual std::unique_ptr<BaseState> create_pause_render_state() = 0;
    virtual std::unique_ptr<BaseState> create_pause_state() = 0;
    virtual std::unique_ptr<BaseState> create_seeking_state() = 0;
    virtual std::unique_ptr<BaseState> create_complete_state() = 0;
    virtual std::unique_ptr<BaseState> create_error_state() = 0;
    virtual std::unique_ptr<BaseState> create_release_state() = 0;
    virtual std::unique_ptr<BaseState> create_media_item_prepare_state() = 0;

    // Raises the player serial, so older queued commands are dropped, and asks
    // the interrupter to cut short an older command in execution.
    int raise_serial();

private:
    void init_states();
    void event_loop();
    void run_command(std::unique_ptr<IPlayerCommand> command);
    void finish_loop();

    // First member: everything below may log while it is destroyed.
    const std::unique_ptr<BaseLog> base_log_;

protected:
    StateManager<PlayerStateEnum> state_manager_;
    // What other threads read of the state; written by on_state_changed.
    std::atomic<int> state_copy_{1};
    // The model being played; freed by the stop and release commands.
    std::unique_ptr<MediaModel> model_;

private:
    WakeSignal command_signal_;
    ConcurrentDeque<IPlayerCommand> high_queue_{&command_signal_};
    ConcurrentDeque<IPlayerCommand> low_queue_{&command_signal_};
    std::atomic<int> serial_{0};
    std::atomic<bool> loop_stop_flag_{false};
    PlayerCommandInterrupter interrupter_;
    std::thread loop_task_;
};

}  // namespace ZMedia
