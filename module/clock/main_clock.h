#pragma once

#include "common/log/logable.h"
#include "module/clock/clock_time.h"
#include "module/clock/i_clock.h"

namespace ZMedia {

// The audio clock: remembers the position heard when the last block was
// handed to the device, and plays on from it until the device runs out of
// what it was handed. It never asks anyone to wait.
class MainClock : public IClock, public Logable {
public:
    explicit MainClock(BaseLog *log, ClockTimeSource now = monotonic_clock_ms);

    long get_last_position() override { return last_position_; }
    long get_last_duration() override { return last_duration_; }
    long get_last_update_system_time() override { return last_update_time_; }
    int get_serial() override { return serial_; }
    long get_position_at(long now_ms, float speed) override;
    void set_playable_ahead(long media_ms) override { playable_ahead_ = media_ms; }
    int calc_sync_state(long position_ms, int serial, long *wait_ms, int fps, float speed,
                        IClock *main_clock) override;

private:
    const ClockTimeSource now_;
    long last_position_ = 0;
    long last_duration_ = 0;
    long last_update_time_ = 0;
    int serial_ = 0;
    // 0 until told: the position then stays where it was last set.
    long playable_ahead_ = 0;
};

}  // namespace ZMedia
