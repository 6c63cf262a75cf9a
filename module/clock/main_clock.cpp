#include "module/clock/main_clock.h"

#include <utility>

namespace ZMedia {

MainClock::MainClock(BaseLog *log, ClockTimeSource now) : Logable(log), now_(std::move(now)) {}

int MainClock::calc_sync_state(long position_ms, int serial, long *, int, float, IClock *) {
    last_duration_ = serial == serial_ ? position_ms - last_position_ : 0;
    serial_ = serial;
    last_position_ = position_ms;
    last_update_time_ = now_();
    return SYNC_STATE_RENDER;
}

}  // namespace ZMedia
