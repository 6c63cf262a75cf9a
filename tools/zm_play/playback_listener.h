#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "common/notify/i_notify_listener.h"

namespace ZMedia {

// Follows the audio render: prints its progress once a second and wakes the
// front end when the sound has played to its end.
class PlaybackListener : public INotifyListener {
public:
    void on_notify(const std::string &user_type, URLType url_type, int quality, int stream_id, int stream_index,
                   AVMediaType media_type, NotifyType code, int argc, const NotifyArgs &args) override;

    // True when the end came before the time-out.
    bool wait_end(int timeout_ms);

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool ended_ = false;
    std::atomic<long> position_{-1};
    long printed_second_ = -1;
};

}  // namespace ZMedia
