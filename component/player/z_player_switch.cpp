// The player's quality switches: requests, the pending switches and the
// events that move them on.
#include "common/log/base_log.h"
#include "component/apm/z_player_apm.h"
#include "component/player/player_command/player_command_factory.h"
#include "component/player/z_player_impl.h"

namespace ZMedia {

// True means that the switch was queued, not that it took place; its outcome comes later as an
// event. False means that it was refused and the platform was told to retry later.
bool ZPlayerImpl::switch_quality(const std::string &user_type, URLType url_type, int quality, bool immediately) {
    // Started before the request is checked. A refused request closes it again through the
    // retry-later event, so the monitor is not left with an open switch.
    modules_.apm->on_switch_quality_start(quality, immediately);
    int serial = current_serial();
    // An immediate switch does not wait for pending ones, so the map is not consulted.
    if (immediately) {
        switch_serial_ = serial;
        post_low_priority(PlayerCommandFactory::create_switch_quality_immediately_command(
            &modules_, &settings_, this, user_type, url_type, quality, serial, current_position_.load()));
        return true;
    }
    std::unique_lock<std::mutex> lock(pending_switches_mutex_);
    for (const auto &[quality_serial, pending_type] : pending_switches_) {
        // A switch with sound in it must finish first.
        if (pending_type == ZAUDIO_AND_VIDEO || pending_type == ZAUDIO) {
            // The notification reaches the platform, whose callback may ask for another switch.
            // With this non-recursive mutex still held, that call would deadlock.
            lock.unlock();
            on_notify(user_type, url_type, quality, -1, -1, AVMEDIA_TYPE_UNKNOWN, NOTIFY_QUALITY_SWITCH_RETRY_LATER, 0,
                      NotifyArgs());
            return false;
        }
    }
    // Set only once the request is accepted, so a refused one leaves the serial of the running
    // switch alone.
    switch_serial_ = serial;
    // Built under the lock so that the number of pending switches it carries is the one just
    // checked. With only a ZVIDEO switch pending, the request passes and carries 1.
    auto command = PlayerCommandFactory::create_switch_quality_start_command(
        &modules_, &settings_, this, user_type, url_type, quality, current_position_.load(), duration_.load(),
        static_cast<int>(pending_switches_.size()), log_, serial);
    lock.unlock();
    post_low_priority(std::move(command));
    return true;
}

void ZPlayerImpl::clear_pending_switches() {
    std::lock_guard<std::mutex> lock(pending_switches_mutex_);
    pending_switches_.clear();
}

// Returns a copy, so callers can walk it without the lock; it may be out of date by then.
std::map<int, URLType> ZPlayerImpl::pending_switches() const {
    std::lock_guard<std::mutex> lock(pending_switches_mutex_);
    return pending_switches_;
}

// A switch that took effect also settles the older ones. The bound is inclusive: with serials 3, 4
// and 6 pending, 4 leaves only 6.
void ZPlayerImpl::forget_switches_up_to(int quality_serial) {
    std::lock_guard<std::mutex> lock(pending_switches_mutex_);
    pending_switches_.erase(pending_switches_.begin(), pending_switches_.upper_bound(quality_serial));
}

// Removes this one switch and leaves older ones pending; an unknown serial changes nothing.
void ZPlayerImpl::forget_switch(int quality_serial) {
    std::lock_guard<std::mutex> lock(pending_switches_mutex_);
    pending_switches_.erase(quality_serial);
}

// Returns true when the event was a switch or reconnect end and is fully handled; false sends it
// on to the main switch in on_notify().
bool ZPlayerImpl::on_switch_notify(const std::string &user_type, URLType url_type, int quality, NotifyType code,
                                   const NotifyArgs &args) {
    switch (code) {
    // The pending switches change before the platform hears of it: an
    // application that asks for the next switch on that report is not told
    // to retry later.
    case NOTIFY_VIDEO_QUALITY_CHANGED:
        modules_.apm->on_switch_quality_end(args.get_int(1), code);
        forget_switches_up_to(args.get_int(2));
        on_quality_video_changed_notify(code, user_type, url_type, args.get_int(0), args.get_int(1), args.get_int(2));
        return true;
    case NOTIFY_AUDIO_QUALITY_CHANGED:
        forget_switches_up_to(args.get_int(2));
        on_quality_audio_changed_notify(code, user_type, url_type, args.get_int(0), args.get_int(1), args.get_int(2));
        return true;
    // This is where a switch becomes pending, keyed by its serial, not when it is requested. The
    // inner block drops the lock before the platform is called.
    case NOTIFY_QUALITY_SWITCH_START: {
        {
            std::lock_guard<std::mutex> lock(pending_switches_mutex_);
            pending_switches_[args.get_int(1)] = url_type;
        }
        on_quality_switch_start_notify(code, user_type, url_type, args.get_int(0), quality, args.get_int(1));
        return true;
    }
    case NOTIFY_QUALITY_SWITCH_APPLIED:
        // Raised on a demux thread; the stages hear of it on the loop, unless
        // the pipeline was torn down meanwhile.
        post_high_priority(PlayerCommandFactory::create_switch_quality_end_command(
            &modules_, user_type, url_type, static_cast<long>(args.get_int64(1)),
            static_cast<long>(args.get_int64(2)), static_cast<long>(current_position_.load()), args.get_int(0), log_,
            switch_serial_.load(), StaleGuard(&generations_, StaleGuard::PIPELINE)));
        return true;
    // A failed or canceled switch says nothing about older ones, so only its own serial is
    // forgotten.
    case NOTIFY_QUALITY_SWITCH_FAILED:
        modules_.apm->on_switch_quality_end(quality, code);
        forget_switch(args.get_int(1));
        on_quality_switch_failed_notify(code, user_type, url_type, args.get_int(0), quality, args.get_int(1));
        return true;
    case NOTIFY_QUALITY_SWITCH_CANCELED:
        modules_.apm->on_switch_quality_end(quality, code);
        forget_switch(args.get_int(1));
        on_quality_switch_canceld_notify(code, user_type, url_type, args.get_int(0), quality, args.get_int(1));
        return true;
    // No pending entry to remove: a refused request never got one.
    case NOTIFY_QUALITY_SWITCH_RETRY_LATER:
        on_quality_switch_retry_later(code, user_type, url_type, quality);
        modules_.apm->on_switch_quality_end(quality, code);
        return true;
    case NOTIFY_STREAM_RECONNECT_END:
        // A serial of -1 means that there is none to pass on, so only the report follows.
        // Otherwise the change is queued for the loop, guarded against a pipeline replaced
        // meanwhile.
        if (args.get_int(3) != -1)
            post_low_priority(PlayerCommandFactory::create_input_stream_change_serial_command(
                &modules_, args.get_int(3), StaleGuard(&generations_, StaleGuard::PIPELINE)));
        on_stream_connect_end_notify(user_type, url_type, quality, args.get_string(0), args.get_int(1),
                                     args.get_int(2), code);
        return true;
    default:
        return false;
    }
}

}  // namespace ZMedia
