#pragma once

#include "common/log/logable.h"
#include "module/clock/clock_time.h"
#include "module/clock/i_clock.h"

namespace ZMedia {

class NotifyListenerCollection;

// The video clock: paces frames by their durations, follows the main clock
// when there is one, and drops frames that are too late.
class FollowVideoClock : public IClock, public Logable {
public:
    // Lateness above this many ms makes a frame late.
    static constexpr long LATE_THRESHOLD_MS = 100;

    FollowVideoClock(BaseLog *log, NotifyListenerCollection *notify,
                     ClockTimeSource now = monotonic_clock_ms);

    long get_last_position() override { return last_position_; }
    long get_last_duration() override { return last_duration_; }
    long get_last_update_system_time() override { return last_update_time_; }
    int get_serial() override { return serial_; }
    // The frame on screen stays until the next one is taken.
    long get_position_at(long, float) override { return last_position_; }
    void set_playable_ahead(long) override {}
    int calc_sync_state(long position_ms, int serial, long *wait_ms, int fps, float speed,
                        IClock *main_clock) override;

    // Real time from the last frame taken until the next is due: the last
    // frame's duration scaled by the speed or, following a main clock, until
    // that clock (projected to now) reaches the next frame's position.
    long compute_real_video_last_duration(IClock *main_clock, int fps, float speed);
    // Records a frame that was taken; a new serial starts over.
    void update_state(unsigned long position, unsigned int serial);

private:
    long real_last_duration_at(long now, IClock *main_clock, float speed) const;
    void record_taken(long position, int serial, long now);
    void reset_saved_diff();

    const ClockTimeSource now_;
    NotifyListenerCollection *const notify_;
    long last_duration_ = 0;
    int serial_ = -1;
    long last_update_time_ = 0;
    long last_position_ = 0;
    // Lateness carried over while no main clock exists.
    long saved_diff_ = 0;
    int drop_count_ = 0;
};

}  // namespace ZMedia
