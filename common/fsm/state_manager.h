#pragma once

#include <atomic>
#include <cassert>
#include <list>
#include <map>
#include <memory>
#include <mutex>

#include "common/fsm/base_state.h"
#include "common/fsm/state_changed_listener.h"
#include "common/log/base_log.h"
#include "common/log/logable.h"

namespace ZMedia {

// The state machine of a player or a media item. States change on one thread
// (the owner's command loop); the current and previous state and the current
// state object are atomic because interrupters and notifications read them
// from other threads.
template <typename T>
class StateManager : public Logable {
public:
    StateManager(BaseLog *log, T initial) : Logable(log), current_(initial), previous_(initial) {}
    StateManager(const StateManager &) = delete;
    StateManager &operator=(const StateManager &) = delete;
    virtual ~StateManager() = default;

    // Takes the object over; all states are added before the machine runs.
    // A null object leaves the state out.
    void add_state(T state, std::unique_ptr<BaseState> object) {
        if (object)
            states_[state] = std::move(object);
    }

    void add_state_changed_listener(StateChangedListener<T> *listener) {
        std::lock_guard<std::mutex> lock(listeners_mutex_);
        listeners_.push_back(listener);
    }

    // Takes out the first matching entry only.
    void remove_state_changed_listener(StateChangedListener<T> *listener) {
        std::lock_guard<std::mutex> lock(listeners_mutex_);
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if (*it == listener) {
                listeners_.erase(it);
                return;
            }
        }
    }

    T get_current_state() const { return current_.load(); }
    T get_previous_state() const { return previous_.load(); }
    BaseState *get_current_state_object() const { return current_object_.load(); }

    // Leaves the current state, tells the listeners, then enters `target` with
    // the values. Entering the current state again exits and re-enters it.
    template <typename... Vs>
    void update_play_state(T target, int argc, const Vs &...values) {
        assert(argc == static_cast<int>(sizeof...(Vs)));
        auto found = states_.find(target);
        if (found == states_.end()) {
            ZLOG(log_, LOG_LEVEL_ERROR, "state %d not exist!", static_cast<int>(target));
            return;
        }
        BaseState *next = found->second.get();
        BaseState *left = current_object_.load();
        T old = current_.load();
        if (left) {
            left->on_state_exit();
            ZLOG(log_, LOG_LEVEL_INFO, "[Kelto][StateManager::update_play_state state = %d exit\n",
                 static_cast<int>(old));
        }
        current_object_.store(next);
        previous_.store(old);
        current_.store(target);
        for (StateChangedListener<T> *listener : listeners_snapshot())
            listener->on_state_changed(target);
        ZLOG(log_, LOG_LEVEL_INFO, "[Kelto][StateManager::update_play_state state = %d enter\n",
             static_cast<int>(target));
        next->on_state_enter(argc, NotifyArgs(values...));
    }

private:
    // A listener may leave the list while it is being told.
    std::list<StateChangedListener<T> *> listeners_snapshot() {
        std::lock_guard<std::mutex> lock(listeners_mutex_);
        return listeners_;
    }

    std::atomic<T> current_;
    std::atomic<T> previous_;
    std::atomic<BaseState *> current_object_{nullptr};
    std::mutex listeners_mutex_;
    std::list<StateChangedListener<T> *> listeners_;
    std::map<T, std::unique_ptr<BaseState>> states_;
};

}  // namespace ZMedia
