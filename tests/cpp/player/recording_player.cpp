/*
 * Records a player's states and events for tests, and lets a test wait for them or act on them.
 * State changes and events arrive through two hooks that append under one mutex and wake the
 * waiters, whose conditions count over everything recorded since construction. Draining works the
 * other way round: it posts a marker call to the player's own loop and blocks until that has run.
 */
#include "recording_player.h"

#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <list>

#include "component/player/player_command/player_command.h"

namespace ZMedia::test {

std::unique_ptr<MediaModel> single_model(const std::string &url, BaseLog *log, bool live) {
    auto *elements = new std::list<StreamElement *>;
    elements->push_back(new StreamElement(ZAUDIO_AND_VIDEO, 0, url, "main", true, "", "", VIDEO_RENDER_TYPE_PLAIN,
                                          StreamElement::URL_METHOD_DEFAULT, log));
    return std::make_unique<MediaModel>(elements, nullptr, live, log);
}

RecordingPlayer::RecordingPlayer(std::string local_dir)
    : RecordingPlayer(std::make_unique<CaptureLog>("", BaseLog::LOG_LEVEL_INFO), std::move(local_dir)) {}

RecordingPlayer::RecordingPlayer(std::unique_ptr<CaptureLog> log, std::string local_dir)
    : HostPlayer(std::move(log), std::move(local_dir)) {
    // The base class now owns the log, so this is a plain view of it; the cast relies on
    // get_base_log() returning the CaptureLog just handed over.
    log_view_ = static_cast<CaptureLog *>(get_base_log());
}

int RecordingPlayer::play(const std::string &url, long start_position) {
    return play_media_model_impl(single_model(url, get_base_log()), start_position, false);
}

// The count starts at 1 and must match exactly: with nth 2 the action runs on the second entry,
// and if that entry has already happened it does not run at all.
void RecordingPlayer::at(PlayerStateEnum state, int nth, Action action) {
    std::lock_guard<std::mutex> lock(mutex_);
    triggers_.push_back(Trigger{state, nth, std::move(action)});
}

std::vector<PlayerStateEnum> RecordingPlayer::states() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return states_;
}

std::vector<PlayerEvent> RecordingPlayer::events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
}

int RecordingPlayer::count(NotifyType code) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(
        std::count_if(events_.begin(), events_.end(), [code](const PlayerEvent &e) { return e.code == code; }));
}

// Takes no lock itself: the caller must hold mutex_, as wait_state and on_state_changed do, and
// locking here again would deadlock them.
int RecordingPlayer::entered(PlayerStateEnum state) const {
    return static_cast<int>(std::count(states_.begin(), states_.end(), state));
}

bool RecordingPlayer::wait_state(PlayerStateEnum state, int nth, int timeout_ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return entered(state) >= nth; });
}

// Events from before the call count too, and an nth of 0 succeeds at once, so waiting for zero
// events does not prove that none will come.
bool RecordingPlayer::wait_event(NotifyType code, int nth, int timeout_ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] {
        return std::count_if(events_.begin(), events_.end(), [code](const PlayerEvent &e) { return e.code == code; }) >=
               nth;
    });
}

namespace {

// Runs a function on the loop, in every state.
class CallCommand : public PlayerCommand {
public:
    explicit CallCommand(std::function<void()> call)
        : PlayerCommand(PlayerCommandKind::INPUT_STREAM_CHANGE_SERIAL, 0), call_(std::move(call)) {}
    void execute() override { call_(); }

private:
    std::function<void()> call_;
};

bool drain_once(RecordingPlayer &player) {
    // Shared with the posted call, because on a timeout this function returns while the call may
    // still be queued and set the promise later.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ran = done->get_future();
    player.post_call([done] { done->set_value(); });
    return ran.wait_for(std::chrono::milliseconds(PLAYER_WAIT_MS)) == std::future_status::ready;
}

}  // namespace

void RecordingPlayer::post_call(std::function<void()> call) {
    post_low_priority(std::make_unique<CallCommand>(std::move(call)));
}

std::vector<PlayerEvent> RecordingPlayer::events_of(NotifyType code) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<PlayerEvent> found;
    for (const PlayerEvent &event : events_)
        if (event.code == code)
            found.push_back(event);
    return found;
}

// The second marker is posted only once the first has run, so it lines up behind low-priority
// commands queued by work that ran ahead of the first. Calling this from the loop would block the
// very thread that has to run the marker.
bool RecordingPlayer::drain() { return drain_once(*this) && drain_once(*this); }

void RecordingPlayer::on_state_changed(PlayerStateEnum state) {
    // The base class goes first, so its handling of the state is finished before a waiter wakes or
    // an action runs.
    HostPlayer::on_state_changed(state);
    std::vector<Action> due;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        states_.push_back(state);
        // Includes the entry just pushed, so the first time a state is entered gives 1.
        const int times = entered(state);
        for (auto it = triggers_.begin(); it != triggers_.end();) {
            if (it->state == state && it->nth == times) {
                due.push_back(std::move(it->action));
                it = triggers_.erase(it);
            } else {
                ++it;
            }
        }
    }
    cv_.notify_all();
    for (Action &action : due)
        action(*this);
}

void RecordingPlayer::on_player_event(const PlayerEvent &event) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(event);
    }
    cv_.notify_all();
}

int settled_thread_count() {
    // The static initialiser runs once per process, so the lasting driver threads are already
    // there at the first count and do not look like a leak in a later one.
    static const bool warmed_up = [] {
        RecordingPlayer player;
        player.init();
        // INIT brings up the GL driver, whose threads stay for the process.
        player.wait_state(PlayerStateEnum::INIT);
        player.uninit();
        return true;
    }();
    (void)warmed_up;
    int count = 0;
    if (DIR *dir = opendir("/proc/self/task")) {
        while (dirent *entry = readdir(dir))
            count += entry->d_name[0] != '.';
        closedir(dir);
    }
    return count;
}

std::string describe(const std::vector<PlayerStateEnum> &states) {
    std::string text;
    for (PlayerStateEnum state : states)
        text += std::string(text.empty() ? "" : " ") + get_player_state_name(state);
    return text;
}

}  // namespace ZMedia::test
