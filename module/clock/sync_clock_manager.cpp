/*
 * Routes each block or frame to its clock by name and answers where playback stands. The main
 * clock is matched first; any other name is looked up among the follow clocks, which are handed
 * the main clock as leader until it is marked ended. Start times are stored beside the clocks on
 * every update, so a position can be read with or without them. Public calls take the mutex, and
 * the private helpers rely on it being held.
 */
#include "module/clock/sync_clock_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/log/base_log.h"

namespace ZMedia {

SyncClockManager::SyncClockManager(BaseLog *log, ClockTimeSource now) : Logable(log), now_(std::move(now)) {}

SyncClockManager::~SyncClockManager() {
    delete main_clock_;
    for (auto &entry : follow_clocks_) {
        delete entry.second;
    }
}

void SyncClockManager::set_main_clock(const std::string &name, IClock *clock) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (main_clock_) {
        delete main_clock_;
        main_clock_ = nullptr;
        main_clock_name_.clear();
        main_start_time_ms_ = 0;
        ZLOG(log_, LOG_LEVEL_WARNING, "main clock has been exit, name=%s", name.c_str());
    }
    // A replacement leads at once, even if its predecessor had ended.
    main_clock_ended_ = false;
    if (clock) {
        main_clock_ = clock;
        main_clock_name_ = name;
    }
}

void SyncClockManager::end_main_clock() {
    std::lock_guard<std::mutex> lock(mutex_);
    // With no main clock there is nothing to end, so the flag stays false.
    main_clock_ended_ = main_clock_ != nullptr;
}

void SyncClockManager::add_follow_clock(const std::string &name, IClock *clock) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = follow_clocks_.find(name);
    if (it != follow_clocks_.end()) {
        ZLOG(log_, LOG_LEVEL_WARNING, "follow clock has been exit, name=%s", name.c_str());
        delete it->second;
        it->second = clock;
        follow_start_times_ms_[name] = 0;
        return;
    }
    follow_clocks_.emplace(name, clock);
    follow_start_times_ms_[name] = 0;
}

void SyncClockManager::remove_follow_clock(const std::string &name) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = follow_clocks_.find(name);
    if (it == follow_clocks_.end()) {
        return;
    }
    ZLOG(log_, LOG_LEVEL_WARNING, "follow clock has been exit, name=%s", name.c_str());
    delete it->second;
    follow_clocks_.erase(it);
    follow_start_times_ms_.erase(name);
}

int SyncClockManager::calc_sync_state(const std::string &name, long position_ms, int serial, int fps,
                                      long *wait_ms, long start_time_ms, long playable_ahead_ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (main_clock_ && name == main_clock_name_) {
        main_start_time_ms_ = start_time_ms;
        // A further block after the end makes this clock lead again.
        main_clock_ended_ = false;
        const int state = main_clock_->calc_sync_state(position_ms, serial, wait_ms, fps, 1.0f, nullptr);
        // Must follow calc_sync_state(), which in MainClock resets the allowance to 0.
        main_clock_->set_playable_ahead(playable_ahead_ms);
        return state;
    }
    auto it = follow_clocks_.find(name);
    if (it == follow_clocks_.end() || !it->second) {
        ZLOG(log_, LOG_LEVEL_ERROR, "can't find clock name=%s", name.c_str());
        return SYNC_STATE_WAIT;
    }
    follow_start_times_ms_[name] = start_time_ms;
    return it->second->calc_sync_state(position_ms, serial, wait_ms, fps, speed_, leading_clock());
}

long SyncClockManager::get_current_position() {
    std::lock_guard<std::mutex> lock(mutex_);
    return current_position(false);
}

long SyncClockManager::get_current_play_position() {
    std::lock_guard<std::mutex> lock(mutex_);
    return current_position(true);
}

long SyncClockManager::current_position(bool less_start_time) {
    // Read once, so positions compared below belong to the same moment.
    const long now = now_();
    // Every position is read where its clock stands now.
    auto position_of = [&](IClock *clock, long start_time_ms) {
        return clock->get_position_at(now, speed_) - (less_start_time ? start_time_ms : 0);
    };
    if (leading_clock()) {
        return position_of(main_clock_, main_start_time_ms_);
    }
    // The map is ordered by name, and the first entry holding a clock decides the result; later
    // ones are not read.
    for (auto &entry : follow_clocks_) {
        if (entry.second) {
            long position = position_of(entry.second, follow_start_times_ms_[entry.first]);
            // A picture that went on past the ended sound leads; one that ended first does not.
            if (main_clock_) {
                // Start times come off before the comparison. Picture at 12000 with start 2000
                // gives 10000, ended sound at 11500 with start 1000 gives 10500, so the play
                // position is 10500 although the picture's raw position is larger.
                position = std::max(position, position_of(main_clock_, main_start_time_ms_));
            }
            return position;
        }
    }
    // Without a follow clock an ended main clock still answers; with no clock at all the position
    // is 0.
    return main_clock_ ? position_of(main_clock_, main_start_time_ms_) : 0;
}

void SyncClockManager::set_speed(float speed) {
    // The negated comparison also catches NaN, for which every ordering test is false; infinity
    // needs the second test.
    if (!(speed > 0.0f) || !std::isfinite(speed)) {
        ZLOG(log_, LOG_LEVEL_ERROR, "refused speed=%f", speed);
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    speed_ = speed;
}

float SyncClockManager::speed() {
    std::lock_guard<std::mutex> lock(mutex_);
    return speed_;
}

bool SyncClockManager::is_valid() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Stays true after end_main_clock(), because the clock is kept until it is replaced or
    // removed.
    return main_clock_ != nullptr;
}

}  // namespace ZMedia
