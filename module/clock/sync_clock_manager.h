#pragma once

#include <map>
#include <mutex>
#include <string>

#include "common/log/logable.h"
#include "common/notify/notify_listener_collection.h"
#include "module/clock/clock_time.h"
#include "module/clock/i_clock.h"

namespace ZMedia {

// The named clocks of one player: one main clock, any number of follow clocks,
// and the playback speed. Owns every clock handed to it.
class SyncClockManager : public NotifyListenerCollection, public Logable {
public:
    static constexpr const char *AUDIO_MAIN_CLOCK_NAME = "audio_main_clock";
    static constexpr const char *MEDIA_TYPE_CLOCK_NAME = "MEDIA_TYPE_CLOCK_NAME";

    explicit SyncClockManager(BaseLog *log, ClockTimeSource now = monotonic_clock_ms);
    ~SyncClockManager() override;

    // Replaces the main clock; null only removes it.
    void set_main_clock(const std::string &name, IClock *clock);
    void add_follow_clock(const std::string &name, IClock *clock);
    void remove_follow_clock(const std::string &name);
    // The main clock's stream has ended: follow clocks pace by themselves on
    // from where it stopped, until the main clock moves again.
    void end_main_clock();
    // A SyncState; an unknown name is answered SYNC_STATE_WAIT with wait_ms untouched.
    // start_time_ms is the start time of the stream the block or frame came
    // from, kept beside the clock's position; playable_ahead_ms is how far
    // the main clock plays on from position_ms without a new update.
    int calc_sync_state(const std::string &name, long position_ms, int serial, int fps, long *wait_ms,
                        long start_time_ms = 0, long playable_ahead_ms = 0);
    // Where the sound (else the picture) is now: clocks are read projected to now.
    long get_current_position();
    // The position the application sees: get_current_position() less the
    // start time of what set that clock.
    long get_current_play_position();
    // A speed of 0 or less (or not a number) is refused and the old one kept.
    void set_speed(float speed);
    float speed();
    bool is_valid();

private:
    // Under mutex_: the main clock's position while it leads, else the
    // furthest of the follow clock's and the ended main clock's.
    long current_position(bool less_start_time);
    // The clock that leads the follow clocks, if any.
    IClock *leading_clock() const { return main_clock_ended_ ? nullptr : main_clock_; }

    const ClockTimeSource now_;
    std::mutex mutex_;
    IClock *main_clock_ = nullptr;
    bool main_clock_ended_ = false;
    std::string main_clock_name_;
    long main_start_time_ms_ = 0;
    std::map<std::string, IClock *> follow_clocks_;
    std::map<std::string, long> follow_start_times_ms_;
    float speed_ = 1.0f;
};

}  // namespace ZMedia
