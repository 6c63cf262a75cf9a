/*
 * Records notifications on whichever thread sends them, for a test to query later from its own.
 * on_notify turns the arguments into an Event before it takes the lock, and the readers return
 * copies, so no caller holds a reference into the shared list. Events stay in the order in which
 * they were added.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "common/notify/i_notify_listener.h"

namespace ZMedia::test {

// Every notification with its key's media type, int values and, for the
// picture codes, a copy of the bytes (the pointer is valid during the call only).
class NotifyRecorder : public INotifyListener {
public:
    struct Event {
        NotifyType code;
        int url_type;
        int stream_index;
        std::vector<int64_t> values;
        std::vector<uint8_t> bytes;
    };

    void on_notify(const std::string &, URLType url_type, int, int, int stream_index, AVMediaType,
                   NotifyType code, int argc, const NotifyArgs &args) override {
        Event event{code, url_type, stream_index, {}, {}};
        if (code == NOTIFY_SHOOT_VIDEO_SUCCESS) {
            const int w = args.get_int(1), h = args.get_int(2), bpp = args.get_int(3);
            const uint8_t *p = args.get_pointer<uint8_t>(0);
            // The width is widened before the multiplication, so the size is not computed in int.
            // Rows are taken to follow each other without gaps.
            event.bytes.assign(p, p + static_cast<size_t>(w) * h * bpp);
            // Each argument keeps its own index, with 0 in the pointer's place, so values[1] is
            // the width.
            event.values = {0, w, h, bpp};
        } else if (code == NOTIFY_VIDEO_RENDER_DATA) {
            const uint8_t *p = args.get_pointer<uint8_t>(2);
            const int64_t size = args.get_int64(3);
            event.bytes.assign(p, p + size);
            event.values = {args.get_int(0), args.get_int(1), 0, size, args.get_int(4)};
        } else if (code == NOTIFY_VIDEO_SEI) {
            // The arguments are not read; the 1 only marks that one came.
            event.values = {1};
        } else {
            for (int i = 0; i < argc; ++i)
                event.values.push_back(args.get_int64(i));
        }
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(std::move(event));
    }

    std::vector<Event> events() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return events_;
    }
    std::vector<Event> of(NotifyType code) const {
        std::vector<Event> found;
        // events() takes the lock itself; holding mutex_ here as well would deadlock, since
        // std::mutex is not recursive.
        for (const Event &e : events())
            if (e.code == code)
                found.push_back(e);
        return found;
    }
    std::vector<NotifyType> codes() const {
        std::vector<NotifyType> found;
        for (const Event &e : events())
            found.push_back(e.code);
        return found;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Event> events_;
};

}  // namespace ZMedia::test
