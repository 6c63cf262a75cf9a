#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "capture_log.h"
#include "common/model/media_model.h"
#include "harmony/player/host_player.h"

namespace ZMedia::test {

// Bound of every wait for the player; only a hang runs into it.
constexpr int PLAYER_WAIT_MS = 30000;

// A model of one selected element carrying audio and video.
std::unique_ptr<MediaModel> single_model(const std::string &url, BaseLog *log, bool live = false);

// The host player with a recording dispatcher: it keeps every state change
// and every event, and can act when a state is entered (on the loop, before
// the state's enter action, so an action may only post).
class RecordingPlayer : public HostPlayer {
public:
    using Action = std::function<void(RecordingPlayer &)>;

    // Subtitles are cached under `local_dir`.
    explicit RecordingPlayer(std::string local_dir = "");
    // The loop and the modules call this class: they end first.
    ~RecordingPlayer() override { uninit(); }
    CaptureLog *log() { return log_view_; }

    // Plays the url from the start.
    int play(const std::string &url, long start_position = 0);

    // When `state` is entered for the `nth` time, run the action once.
    void at(PlayerStateEnum state, int nth, Action action);

    std::vector<PlayerStateEnum> states() const;
    std::vector<PlayerEvent> events() const;
    int count(NotifyType code) const;
    // Until `state` was entered `nth` times; false on the bound.
    bool wait_state(PlayerStateEnum state, int nth = 1, int timeout_ms = PLAYER_WAIT_MS);
    bool wait_event(NotifyType code, int nth = 1, int timeout_ms = PLAYER_WAIT_MS);

    // Until the loop ran what was queued, and what that queued in turn.
    bool drain();
    // Runs the function on the loop (low priority, in every state).
    void post_call(std::function<void()> call);
    // Raises a module event as a module of the pipeline would.
    template <typename... Vs>
    void raise(AVMediaType media_type, NotifyType code, const Vs &...values) {
        on_notify("main", ZAUDIO_AND_VIDEO, 0, 0, 0, media_type, code, static_cast<int>(sizeof...(Vs)),
                  NotifyArgs(values...));
    }
    // Events of one code, in order.
    std::vector<PlayerEvent> events_of(NotifyType code) const;

    void on_state_changed(PlayerStateEnum state) override;

protected:
    void on_player_event(const PlayerEvent &event) override;

private:
    struct Trigger {
        PlayerStateEnum state;
        int nth;
        Action action;
    };

    RecordingPlayer(std::unique_ptr<CaptureLog> log, std::string local_dir);
    int entered(PlayerStateEnum state) const;

    CaptureLog *log_view_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<PlayerStateEnum> states_;
    std::vector<PlayerEvent> events_;
    std::vector<Trigger> triggers_;
};

std::string describe(const std::vector<PlayerStateEnum> &states);

// The threads of the process once a player has lived and gone (runtimes such
// as the sanitizers' start threads of their own on the first use).
int settled_thread_count();

}  // namespace ZMedia::test
