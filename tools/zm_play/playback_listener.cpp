/*
 * Takes render notifications and hands the end of the sound to a thread blocked in wait_end,
 * through a flag guarded by the mutex.
 */
#include "playback_listener.h"

#include <chrono>
#include <cstdio>

namespace ZMedia {

void PlaybackListener::on_notify(const std::string &, URLType, int, int, int, AVMediaType, NotifyType code, int argc,
                                 const NotifyArgs &args) {
    if (code == NOTIFY_AUDIO_RENDER_PROGRESS && argc > 0) {
        position_ = args.get_int64(0);
        std::lock_guard<std::mutex> lock(mutex_);
        // Integer division groups positions by second: 1200 and 1900 both give 1, so the second
        // one prints nothing.
        if (position_ / 1000 != printed_second_) {
            printed_second_ = position_ / 1000;
            std::printf("playing %ld ms\n", position_.load());
            std::fflush(stdout);
        }
    } else if (code == NOTIFY_AUDIO_RENDER_END) {
        std::lock_guard<std::mutex> lock(mutex_);
        ended_ = true;
        cv_.notify_all();
    }
}

bool PlaybackListener::wait_end(int timeout_ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The flag is never cleared, so an end that came before this call returns true at once.
    return cv_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] { return ended_; });
}

}  // namespace ZMedia
