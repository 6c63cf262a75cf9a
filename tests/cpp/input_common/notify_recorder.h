#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "common/notify/i_notify_listener.h"

namespace ZMedia::test {

// One notification as a listener saw it; values copied while the call ran.
struct Notification {
    std::chrono::steady_clock::time_point time;
    int code = 0;
    std::string user_type;
    URLType url_type = ZAUDIO_AND_VIDEO;
    int quality = 0;
    int stream_id = 0;
    int stream_index = 0;
    AVMediaType media_type = AVMEDIA_TYPE_UNKNOWN;
    int argc = 0;
    std::vector<NotifyValue::Kind> kinds;
    std::vector<int64_t> numbers;       // int and int64 values (0 for the others)
    std::vector<std::string> texts;     // string values ("" for the others)
    std::vector<const void *> pointers; // pointer values (null for the others)

    int64_t number(int i) const { return numbers.at(i); }
    const std::string &text(int i) const { return texts.at(i); }
};

// Records every notification it hears; tests wait on it with bounded waits.
class NotifyRecorder : public INotifyListener {
public:
    void on_notify(const std::string &user_type, URLType url_type, int quality, int stream_id,
                   int stream_index, AVMediaType media_type, NotifyType code, int argc,
                   const NotifyArgs &args) override;

    std::vector<Notification> all() const;
    std::vector<Notification> of(int code) const;
    int count(int code) const;
    // Waits until `done` holds for the notifications so far; false after `timeout_ms`.
    bool wait_until(const std::function<bool(const std::vector<Notification> &)> &done,
                    int timeout_ms) const;
    bool wait_for_count(int code, int count, int timeout_ms) const;
    void clear();

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Notification> events_;
};

}  // namespace ZMedia::test
