/*
 * Each audio block sets a new anchor of position and time, and later reads extrapolate from it.
 */
#include "module/clock/main_clock.h"

#include <algorithm>
#include <utility>

#include "module/clock/media_time.h"

namespace ZMedia {

MainClock::MainClock(BaseLog *log, ClockTimeSource now) : Logable(log), now_(std::move(now)) {}

int MainClock::calc_sync_state(long position_ms, int serial, long *, int, float, IClock *) {
    last_duration_ = serial == serial_ ? position_ms - last_position_ : 0;
    serial_ = serial;
    last_position_ = position_ms;
    last_update_time_ = now_();
    playable_ahead_ = 0;
    return SYNC_STATE_RENDER;
}

long MainClock::get_position_at(long now_ms, float speed) {
    if (last_update_time_ <= 0) {
        return last_position_;
    }
    const long played_on = media_ms_for_real(now_ms - last_update_time_, speed);
    // Block at 5000 ms with 300 ms ahead, speed 2: 100 ms later this gives 5200, 400 ms later it
    // stops at 5300.
    return last_position_ + std::clamp(played_on, 0L, playable_ahead_);
}

}  // namespace ZMedia
