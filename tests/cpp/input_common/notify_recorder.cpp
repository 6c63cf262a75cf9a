/*
 * Stores a copy of each notification raised on any thread and lets a test thread query the copies
 * or wait for them. on_notify() appends under the mutex and then signals the condition variable,
 * which wakes wait_until() to check its condition again. The queries work on snapshots, so their
 * results stay valid while more notifications arrive.
 */
#include "notify_recorder.h"

#include <algorithm>

#include "common/model/stream_element.h"

namespace ZMedia::test {

void NotifyRecorder::on_notify(const std::string &user_type, URLType url_type, int quality,
                               int stream_id, int stream_index, AVMediaType media_type,
                               NotifyType code, int argc, const NotifyArgs &args) {
    Notification event;
    event.time = std::chrono::steady_clock::now();
    event.code = code;
    event.user_type = user_type;
    event.url_type = url_type;
    event.quality = quality;
    event.stream_id = stream_id;
    event.stream_index = stream_index;
    event.media_type = media_type;
    event.argc = argc;
    // The four vectors grow together, so index i means the same argument in each. Arguments (int
    // 5, string "a") give numbers {5, 0}, texts {"", "a"} and two null pointers.
    for (int i = 0; i < args.size(); ++i) {
        const NotifyValue &value = args[i];
        event.kinds.push_back(value.kind());
        bool number = value.kind() == NotifyValue::KIND_INT || value.kind() == NotifyValue::KIND_INT64;
        event.numbers.push_back(number ? value.as_int64() : 0);
        const char *text = value.kind() == NotifyValue::KIND_STRING ? value.as_string() : nullptr;
        event.texts.emplace_back(text ? text : "");
        // The only pointers the input raises are its stream elements.
        event.pointers.push_back(value.kind() == NotifyValue::KIND_POINTER ? value.as_pointer<StreamElement>()
                                                                          : nullptr);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(std::move(event));
    }
    // Signalled after the lock is released, so a woken waiter can take the mutex at once.
    changed_.notify_all();
}

std::vector<Notification> NotifyRecorder::all() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
}

std::vector<Notification> NotifyRecorder::of(int code) const {
    std::vector<Notification> out;
    for (Notification &event : all())
        if (event.code == code)
            out.push_back(event);
    return out;
}

int NotifyRecorder::count(int code) const { return static_cast<int>(of(code).size()); }

// The condition is checked before the first wait, so one that already holds returns at once. It
// runs with the mutex held: calling all(), of(), count() or clear() of the same recorder from it
// would deadlock.
bool NotifyRecorder::wait_until(const std::function<bool(const std::vector<Notification> &)> &done,
                                int timeout_ms) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return done(events_); });
}

bool NotifyRecorder::wait_for_count(int code, int count, int timeout_ms) const {
    return wait_until(
        [&](const std::vector<Notification> &events) {
            // Counts in the vector passed in, because count() would lock the mutex again.
            // Notifications from before the call count too, unless clear() removed them.
            return std::count_if(events.begin(), events.end(),
                                 [&](const Notification &event) { return event.code == code; }) >= count;
        },
        timeout_ms);
}

void NotifyRecorder::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.clear();
}

}  // namespace ZMedia::test
