/*
 * Decides for each video frame whether to render, wait or drop, by comparing the time now with the
 * moment the frame is due. That moment is when the last frame was taken plus a real-time duration,
 * which follows the main clock if it has the same serial and the last gap between frames
 * otherwise. Taking a frame updates position, gap and time together; a new serial starts this
 * history afresh.
 */
#include "module/clock/follow_video_clock.h"

#include <utility>

#include "common/log/base_log.h"
#include "common/notify/notify_keys.h"
#include "common/notify/notify_listener_collection.h"
#include "module/clock/media_time.h"

namespace ZMedia {

FollowVideoClock::FollowVideoClock(BaseLog *log, NotifyListenerCollection *notify, ClockTimeSource now)
    : Logable(log), now_(std::move(now)), notify_(notify) {
    ZLOG(log_, LOG_LEVEL_DEBUG, "reset mSavedDiff=%ld", saved_diff_);
}

long FollowVideoClock::compute_real_video_last_duration(IClock *main_clock, int, float speed) {
    return real_last_duration_at(now_(), main_clock, speed);
}

long FollowVideoClock::real_last_duration_at(long now, IClock *main_clock, float speed) const {
    // Without a comparable main clock, the last gap scaled by speed has to do.
    if (!main_clock || serial_ != main_clock->get_serial()) {
        return real_ms_for_media(last_duration_, speed);
    }
    // The main clock's own position is that of its last update; the frame is
    // due when the clock, playing on since, reaches the next position.
    const long since_taken = last_update_time_ > 0 ? now - last_update_time_ : 0;
    // At speed 1, with last position 1000, gap 40, the main clock at 1020 and the frame taken 15
    // ms ago, 20 ms remain and 35 is returned. The caller adds this to last_update_time_, giving
    // 20 ms from now.
    const long ahead = last_position_ + last_duration_ - main_clock->get_position_at(now, speed);
    return since_taken + real_ms_for_media(ahead, speed);
}

void FollowVideoClock::reset_saved_diff() {
    saved_diff_ = 0;
    ZLOG(log_, LOG_LEVEL_DEBUG, "reset mSavedDiff=%ld", saved_diff_);
}

void FollowVideoClock::update_state(unsigned long position, unsigned int serial) {
    record_taken(static_cast<long>(position), static_cast<int>(serial), now_());
}

void FollowVideoClock::record_taken(long pos, int serial, long now) {
    // Positions of different serials can't be subtracted, so the gap restarts at 0.
    if (serial != serial_) {
        serial_ = serial;
        last_duration_ = 0;
        reset_saved_diff();
    } else {
        last_duration_ = pos - last_position_;
    }
    last_position_ = pos;
    last_update_time_ = now;
}

int FollowVideoClock::calc_sync_state(long position_ms, int serial, long *wait_ms, int fps, float speed,
                                      IClock *main_clock) {
    const long now = now_();
    // Computed before record_taken(), which overwrites the gap, position and time it reads.
    const long d = real_last_duration_at(now, main_clock, speed);
    // At 30 fps and speed 1 the limit is 15 and the divisor 10, so a gap of 40 ms tolerates 4 ms.
    // With fps 0 the tolerance is the whole gap.
    const int drop_limit = fps != 0 ? static_cast<int>(fps * speed * 0.5f) : 0;
    const float tolerance_divisor = fps != 0 ? fps * speed / 3 : 1.0f;

    int result = SYNC_STATE_RENDER;
    if (serial != serial_) {
        record_taken(position_ms, serial, now);
    } else if (last_update_time_ <= 0) {
        record_taken(position_ms, serial, now);
        *wait_ms = d;
    } else {
        const long due = last_update_time_ + d;
        const long tolerance = static_cast<long>(static_cast<float>(last_duration_) / tolerance_divisor);
        // Due at 1040 with tolerance 4 and no saved difference, a frame waits 10 ms at 1030 and is
        // taken at 1036. Waiting records nothing, so a retry is measured from the same last frame.
        if (saved_diff_ + now < due - tolerance) {
            *wait_ms = due - (saved_diff_ + now);
            result = SYNC_STATE_WAIT;
        } else {
            record_taken(position_ms, serial, now);
            const long lateness = now - due;
            if (last_duration_ != 0 && saved_diff_ + lateness > LATE_THRESHOLD_MS) {
                *wait_ms = 0;
                // The dropped frame's time is given back in real ms.
                saved_diff_ = main_clock ? 0 : saved_diff_ - real_ms_for_media(last_duration_, speed);
                // Counting from 0, a limit of 15 allows 16 drops in a row. After that a late frame
                // is rendered anyway and its lateness reported.
                if (drop_count_ <= drop_limit) {
                    drop_count_++;
                    return SYNC_STATE_DROP;
                }
                if (notify_) {
                    notify_->notify_listeners(NotifyKeys::global(), NOTIFY_VIDEO_RENDER_TOO_LATE, 1, lateness);
                }
            } else {
                // Without a main clock lateness is carried over: 5 ms late now makes the next
                // frame due 5 ms sooner. With one, the duration already follows that clock.
                saved_diff_ = main_clock ? 0 : saved_diff_ + lateness;
                *wait_ms = d - saved_diff_;
            }
        }
    }
    // A drop has returned before this point, so the count covers consecutive drops; a wait resets
    // it as well.
    drop_count_ = 0;
    return result;
}

}  // namespace ZMedia
