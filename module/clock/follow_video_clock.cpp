#include "module/clock/follow_video_clock.h"

#include <utility>

#include "common/log/base_log.h"
#include "common/notify/notify_keys.h"
#include "common/notify/notify_listener_collection.h"

namespace ZMedia {

FollowVideoClock::FollowVideoClock(BaseLog *log, NotifyListenerCollection *notify, ClockTimeSource now)
    : Logable(log), now_(std::move(now)), notify_(notify) {
    ZLOG(log_, LOG_LEVEL_DEBUG, "reset mSavedDiff=%ld", saved_diff_);
}

long FollowVideoClock::compute_real_video_last_duration(IClock *main_clock, int, float speed) {
    long d = last_duration_;
    if (main_clock && serial_ == main_clock->get_serial()) {
        d += last_position_ - main_clock->get_last_position();
    }
    // Positions are media time: at a speed other than 1 they pass faster or
    // slower than the real time the wait is measured in.
    return static_cast<long>(static_cast<float>(d) / speed);
}

void FollowVideoClock::reset_saved_diff() {
    saved_diff_ = 0;
    ZLOG(log_, LOG_LEVEL_DEBUG, "reset mSavedDiff=%ld", saved_diff_);
}

void FollowVideoClock::update_state(unsigned long position, unsigned int serial) {
    long pos = static_cast<long>(position);
    if (static_cast<int>(serial) != serial_) {
        serial_ = static_cast<int>(serial);
        last_duration_ = 0;
        reset_saved_diff();
    } else {
        last_duration_ = pos - last_position_;
    }
    last_position_ = pos;
    last_update_time_ = now_();
}

int FollowVideoClock::calc_sync_state(long position_ms, int serial, long *wait_ms, int fps, float speed,
                                      IClock *main_clock) {
    const long d = compute_real_video_last_duration(main_clock, fps, speed);
    const int drop_limit = fps != 0 ? static_cast<int>(fps * speed * 0.5f) : 0;
    const float tolerance_divisor = fps != 0 ? fps * speed / 3 : 1.0f;

    int result = SYNC_STATE_RENDER;
    if (serial != serial_) {
        update_state(position_ms, serial);
    } else if (last_update_time_ <= 0) {
        update_state(position_ms, serial);
        *wait_ms = d;
    } else {
        const long now = now_();
        const long due = last_update_time_ + d;
        const long tolerance = static_cast<long>(static_cast<float>(last_duration_) / tolerance_divisor);
        if (saved_diff_ + now < due - tolerance) {
            *wait_ms = due - (saved_diff_ + now);
            result = SYNC_STATE_WAIT;
        } else {
            update_state(position_ms, serial);
            const long lateness = now - due;
            if (last_duration_ != 0 && saved_diff_ + lateness > LATE_THRESHOLD_MS) {
                *wait_ms = 0;
                saved_diff_ = main_clock ? 0 : saved_diff_ - last_duration_;
                if (drop_count_ <= drop_limit) {
                    drop_count_++;
                    return SYNC_STATE_DROP;
                }
                if (notify_) {
                    notify_->notify_listeners(NotifyKeys::global(), NOTIFY_VIDEO_RENDER_TOO_LATE, 1, lateness);
                }
            } else {
                saved_diff_ = main_clock ? 0 : saved_diff_ + lateness;
                *wait_ms = d - saved_diff_;
            }
        }
    }
    drop_count_ = 0;
    return result;
}

}  // namespace ZMedia
