/*
 * Turns the callbacks of one protocol event context into copied records that a test can inspect
 * after the fact. The constructor opens the context with the recorder as its opaque pointer,
 * on_event appends to the list, and events() and clear() use that list under the same mutex, so
 * callbacks may come from other threads. The recorder has to outlive the inputs that were given
 * its dispatcher() text.
 */
#include "event_recorder.h"

#include <cstdio>
#include <cstring>

namespace ZMedia::test {

EventRecorder::EventRecorder() {
    // The callback is set only when the open succeeded; otherwise there is no context to write to.
    if (av_protocol_event_context_open(&ctx_, this) == 0) ctx_->callback = &EventRecorder::on_event;
}

EventRecorder::~EventRecorder() { av_protocol_event_context_close(ctx_); }

std::string EventRecorder::dispatcher() const {
    char text[32];
    snprintf(text, sizeof(text), "%p", static_cast<void *>(ctx_));
    return text;
}

std::vector<RecordedEvent> EventRecorder::events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
}

std::string EventRecorder::sequence() const {
    std::string out;
    // Walks a copy, so the mutex is not held while the text is built.
    for (const auto &e : events()) {
        if (e.event == AV_PROTOCOL_EVENT_IO_READING) continue;
        if (!out.empty()) out += ' ';
        out += e.protocol + std::to_string(e.event);
    }
    return out;
}

void EventRecorder::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.clear();
}

int EventRecorder::on_event(AVProtocolEventContext *ctx, int event, const char *protocol, void *record) {
    auto *self = static_cast<EventRecorder *>(ctx->opaque);
    RecordedEvent e;
    e.protocol = protocol;
    e.event = event;
    // The event code and protocol decide the type behind record. Traffic must be tested first,
    // since tcp and http raise it too.
    if (event == AV_PROTOCOL_EVENT_IO_READING || event == AV_PROTOCOL_EVENT_IO_WRITING) {
        auto *r = static_cast<AVIOTrafficEvent *>(record);
        e.handle = r->handle;
        e.size = r->size;
    } else if (e.protocol == "tcp") {
        auto *r = static_cast<AVTcpEvent *>(record);
        e.error = r->error;
        e.family = r->family;
        // strnlen stops at the array's size even if no NUL is found.
        e.ip = std::string(r->ip, strnlen(r->ip, sizeof(r->ip)));
        e.port = r->port;
        e.fd = r->fd;
    } else {
        auto *r = static_cast<AVHttpEvent *>(record);
        e.url = std::string(r->url, strnlen(r->url, sizeof(r->url)));
        e.offset = r->offset;
        e.error = r->error;
        e.code = r->code;
        e.filesize = r->filesize;
    }
    std::lock_guard<std::mutex> lock(self->mutex_);
    self->events_.push_back(std::move(e));
    return 0;
}

}  // namespace ZMedia::test
