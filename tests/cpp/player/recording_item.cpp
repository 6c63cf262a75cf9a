/*
 * Records what a media item goes through so that a test thread can wait for it and check it. The
 * hooks append to lists guarded by one mutex and then wake the condition variable that wait_state
 * sleeps on, while the getters hand out copies made under that mutex. Actions registered for a
 * state run once, on the thread that reports the state.
 */
#include "recording_item.h"

#include <algorithm>
#include <chrono>

#include "recording_player.h"

namespace ZMedia::test {

RecordingItem::RecordingItem() : ZMediaItemImpl(std::make_unique<CaptureLog>("", BaseLog::LOG_LEVEL_INFO)) {}

RecordingItem::~RecordingItem() {
    stop();
    uninit();
}

bool RecordingItem::start_on(const std::string &url, long start_position) {
    return start(single_model(url, get_base_log()), start_position);
}

void RecordingItem::at(MediaItemStateEnum state, Action action) {
    std::lock_guard<std::mutex> lock(mutex_);
    actions_.emplace_back(state, std::move(action));
}

std::vector<MediaItemStateEnum> RecordingItem::states() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return states_;
}

// Searches the whole history, so a state entered earlier and left again still counts; false means
// the timeout passed first.
bool RecordingItem::wait_state(MediaItemStateEnum state, int timeout_ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] {
        return std::find(states_.begin(), states_.end(), state) != states_.end();
    });
}

std::vector<std::string> RecordingItem::dispatched() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return dispatched_;
}

void RecordingItem::add(const std::string &event) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dispatched_.push_back(event);
    }
    cv_.notify_all();
}

void RecordingItem::on_state_changed(MediaItemStateEnum state) {
    // Due actions are moved out under the lock but run after it, since mutex_ is not recursive and
    // an action that called states() or at() would deadlock.
    std::vector<Action> due;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        states_.push_back(state);
        for (auto it = actions_.begin(); it != actions_.end();) {
            if (it->first == state) {
                due.push_back(std::move(it->second));
                it = actions_.erase(it);
            } else {
                ++it;
            }
        }
    }
    cv_.notify_all();
    // The state is recorded before the base class handles it, so a waiter may wake while this call
    // is still running.
    ZMediaItemImpl::on_state_changed(state);
    for (Action &action : due)
        action(*this);
}

void RecordingItem::on_stream_open_notify(const std::string &, URLType, int, int, int, AVMediaType, NotifyType,
                                          long) {
    add("open");
}

void RecordingItem::on_stream_open_error_notfiy(const std::string &, URLType, int, int, int, AVMediaType,
                                                NotifyType) {
    add("open-error");
}

void RecordingItem::on_event_loop_not_allow_notfiy(const std::string &, URLType, int, int, int, AVMediaType,
                                                   NotifyType, const char *command_name, MediaItemStateEnum state) {
    add(std::string("refused:") + command_name + ":" + std::to_string(static_cast<int>(state)));
}

std::string describe(const std::vector<MediaItemStateEnum> &states) {
    // Indexed by the state's value minus 100, so 102 gives "LOADING"; values must stay within 100
    // to 108.
    static const char *const names[] = {"NONE", "PREPARE", "LOADING", "PAUSE", "STOP",
                                        "ERROR", "PREPARE_USE", "USED", "DISCARD"};
    std::string text;
    for (MediaItemStateEnum state : states)
        text += std::string(text.empty() ? "" : " ") + names[static_cast<int>(state) - 100];
    return text;
}

}  // namespace ZMedia::test
