#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "capture_log.h"
#include "common/model/media_model.h"
#include "component/player/player_command/player_command.h"
#include "component/player/event_funnel_player.h"

namespace ZMedia::test {

// Bound of every wait for the loop; only a hang runs into it.
constexpr std::chrono::seconds WAIT_LIMIT{20};

// Everything the stub states, the test commands and the player report, in order.
class Journal {
public:
    void add(const std::string &event);
    std::vector<std::string> events() const;
    // The events from the first `from` on.
    std::vector<std::string> events_from(const std::string &from) const;
    int count(const std::string &event) const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
};

std::string state_number(PlayerStateEnum state);

// Records "enter:N" and "exit:N".
class RecordingState : public BaseState {
public:
    RecordingState(Journal &journal, PlayerStateEnum state) : journal_(journal), state_(state) {}
    void on_state_enter(int argc, const NotifyArgs &args) override;
    void on_state_exit() override;

private:
    Journal &journal_;
    const PlayerStateEnum state_;
};

// A player whose states are stubs. It records state changes ("changed:N") and
// refusals ("refused:<name>:<state>"), and uninits when destroyed.
class TestPlayer : public EventFunnelPlayer {
public:
    explicit TestPlayer(Journal &journal);
    ~TestPlayer() override;

    using ZPlayerImpl::raise_serial;
    StateManager<PlayerStateEnum> *manager() { return &state_manager_; }
    CaptureLog *log() { return capture_log_; }
    int state_copy() const { return state_copy_; }
    std::unique_ptr<MediaModel> &model() { return model_; }

    void on_state_changed(PlayerStateEnum state) override;
    void on_notify(const std::string &user_type, URLType url_type, int quality, int stream_id,
                   int stream_index, AVMediaType media_type, NotifyType code, int argc,
                   const NotifyArgs &args) override;

protected:
    void on_player_event(const PlayerEvent &) override {}
    std::unique_ptr<BaseState> create_init_state() override;
    std::unique_ptr<BaseState> create_prepare_state() override;
    std::unique_ptr<BaseState> create_first_frame_pause_state() override;
    std::unique_ptr<BaseState> create_playing_state() override;
    std::unique_ptr<BaseState> create_stop_state() override;
    std::unique_ptr<BaseState> create_end_state() override;
    std::unique_ptr<BaseState> create_pause_render_state() override;
    std::unique_ptr<BaseState> create_pause_state() override;
    std::unique_ptr<BaseState> create_seeking_state() override;
    std::unique_ptr<BaseState> create_complete_state() override;
    std::unique_ptr<BaseState> create_error_state() override;
    std::unique_ptr<BaseState> create_release_state() override;
    std::unique_ptr<BaseState> create_media_item_prepare_state() override;

private:
    TestPlayer(Journal &journal, CaptureLog *log);
    std::unique_ptr<BaseState> stub(PlayerStateEnum state);

    Journal &journal_;
    CaptureLog *capture_log_;
};

// A command of any kind that records "run:<tag>" and "freed:<tag>", and owns
// a buffer of its own (freed with it, which LSan checks).
class ProbeCommand : public PlayerCommand {
public:
    ProbeCommand(Journal &journal, PlayerCommandKind kind, int serial, std::string tag = "");
    ~ProbeCommand() override;
    void execute() override;

private:
    Journal &journal_;
    const std::string tag_;
    std::unique_ptr<std::vector<char>> buffer_;
};

// Runs a function on the loop; it may run in every state.
class CallCommand : public PlayerCommand {
public:
    CallCommand(std::function<void()> call, int serial = 0);
    void execute() override { call_(); }

private:
    std::function<void()> call_;
};

// Moves the player to a state, whatever state it is in.
std::unique_ptr<IPlayerCommand> move_to(TestPlayer &player, PlayerStateEnum state);

// What a blocking command shows the test; it outlives the command, which
// the loop frees as soon as it returns.
class BlockingProbe {
public:
    // False when the loop did not take the command in time.
    bool wait_running();
    // True when interrupted within `limit`.
    bool wait_interrupted(std::chrono::milliseconds limit);
    int interrupts();
    void let_go();

private:
    friend class BlockingCommand;
    std::mutex mutex_;
    std::condition_variable cond_;
    bool running_ = false;
    bool let_go_ = false;
    int interrupts_ = 0;
};

// Blocks in execute() until interrupted or let go.
class BlockingCommand : public PlayerCommand {
public:
    BlockingCommand(int serial, std::shared_ptr<BlockingProbe> probe);
    void execute() override;
    bool interrupt() override;

private:
    const std::shared_ptr<BlockingProbe> probe_;
};

// Holds the loop inside a command until opened.
class Gate {
public:
    Gate();
    std::unique_ptr<IPlayerCommand> command(int serial = 0);
    // False when the loop did not reach the gate in time.
    bool wait_entered();
    void open();

private:
    std::promise<void> entered_;
    std::promise<void> opened_;
    std::shared_future<void> opened_future_;
};

// True when the loop has run every command queued before on the low queue.
bool drain_low(TestPlayer &player);

}  // namespace ZMedia::test
