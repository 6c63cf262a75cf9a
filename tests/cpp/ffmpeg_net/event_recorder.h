#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/protocol_event.h>
}

namespace ZMedia::test {

// One delivered event with the fields of its record copied out.
struct RecordedEvent {
    std::string protocol;
    int event = 0;
    std::string url;
    int64_t offset = 0;
    int error = 0;
    int code = 0;
    int64_t filesize = 0;
    int family = 0;
    std::string ip;
    int port = 0;
    int fd = 0;
    void *handle = nullptr;
    int size = 0;
};

// An open event context that keeps every event it receives.
class EventRecorder {
public:
    EventRecorder();
    ~EventRecorder();
    EventRecorder(const EventRecorder &) = delete;
    EventRecorder &operator=(const EventRecorder &) = delete;

    // The option text naming this context.
    std::string dispatcher() const;
    std::vector<RecordedEvent> events() const;
    // Codes without the traffic events, e.g. "http1 http31 tcp1 tcp2 http32 http2".
    std::string sequence() const;
    void clear();

private:
    static int on_event(AVProtocolEventContext *ctx, int event, const char *protocol, void *record);

    AVProtocolEventContext *ctx_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<RecordedEvent> events_;
};

}  // namespace ZMedia::test
