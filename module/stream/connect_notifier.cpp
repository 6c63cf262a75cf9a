/*
 * Turns the protocol events of one input's connections into log lines and notifications.
 * forward_protocol_event finds the notifier in the event context, on_ffmpeg_protocol_event picks a
 * handler by event and protocol name, and the handler logs and passes its values to notify. The
 * element and retry number sent along come from set_stream_element, and the end of an HTTP
 * reconnect updates that same number.
 */
#include "module/stream/connect_notifier.h"

#include <cinttypes>
#include <cstring>

#include "common/log/base_log.h"
#include "common/log/url_mask.h"
#include "common/notify/notify_listener_collection.h"

namespace ZMedia {

// The user type and URL are copied and never change, so event threads read them without a lock.
// Until set_stream_element is called, events carry a null element and retry 0.
InputStream::ConnectNotifier::ConnectNotifier(NotifyListenerCollection *listeners,
                                              const std::string &user_type, URLType url_type,
                                              int quality, const std::string &url, BaseLog *log)
    : AtomicLogable(log), listeners_(listeners), user_type_(user_type), url_type_(url_type),
      url_(url), quality_(quality) {}

void InputStream::ConnectNotifier::set_notfiy_listener_colloection(NotifyListenerCollection *listeners) {
    listeners_.store(listeners);
}

// The two stores are separate, so an event between them would pair the new element with the old
// number; calling this before the attempt begins avoids that.
void InputStream::ConnectNotifier::set_stream_element(StreamElement *element, int retry) {
    element_.store(element);
    retry_.store(retry);
}

// Connection events belong to the whole input, so both the stream id and index are -1 and the
// media type is unknown. The pointer is loaded once, so the one tested is the one used even if it
// is replaced meanwhile; with null the event is dropped. argc must match the number of values.
template <typename... Vs>
void InputStream::ConnectNotifier::notify(NotifyType code, int argc, const Vs &...values) {
    if (NotifyListenerCollection *listeners = listeners_.load())
        listeners->notify_listeners(user_type_, url_type_, quality_, -1, -1, AVMEDIA_TYPE_UNKNOWN,
                                    code, argc, values...);
}

void InputStream::ConnectNotifier::on_ffmpeg_protocol_event(int event, const char *protocol,
                                                            void *record) {
    // Exact comparison: an event reported under another name, such as "https", matches neither and
    // is ignored.
    bool http = std::strcmp(protocol, "http") == 0;
    bool tcp = std::strcmp(protocol, "tcp") == 0;
    // Both casts are made before the record's type is known; only the pointer that fits the
    // protocol name may be dereferenced.
    const auto *http_event = static_cast<const AVHttpEvent *>(record);
    const auto *tcp_event = static_cast<const AVTcpEvent *>(record);
    BaseLog *log = log_.load();
    switch (event) {
    case AV_PROTOCOL_EVENT_START_OPEN:
        if (http)
            notify_http_open_start(http_event);
        else if (tcp)
            notify_tcp_open_start(tcp_event);
        break;
    case AV_PROTOCOL_EVENT_END_OPEN:
        if (http)
            notify_http_open_end(http_event);
        else if (tcp)
            notify_tcp_open_end(tcp_event);
        break;
    // Seeks are only logged; no notification is raised for them.
    case AV_PROTOCOL_EVENT_START_SEEK:
        if (http)
            ZLOG(log, LOG_LEVEL_INFO, "http start seek url=%s offset=%" PRId64,
                 mask_url(http_event->url).c_str(), http_event->offset);
        break;
    case AV_PROTOCOL_EVENT_END_SEEK:
        if (http)
            ZLOG(log, LOG_LEVEL_INFO, "http end seek url=%s offset=%" PRId64 " error_code=%d error=%d",
                 mask_url(http_event->url).c_str(), http_event->offset, http_event->code,
                 http_event->error);
        break;
    case AV_PROTOCOL_EVENT_START_RECONNECT:
        if (http)
            notify_http_reconnect_start(http_event);
        break;
    case AV_PROTOCOL_EVENT_END_RECONNECT:
        if (http)
            notify_http_reconnect_end(http_event);
        break;
    default:
        break;
    }
}

void InputStream::ConnectNotifier::notify_http_open_start(const AVHttpEvent *event) {
    ZLOG(log_.load(), LOG_LEVEL_INFO, "http start open url=%s", mask_url(event->url).c_str());
    notify(NOTIFY_HTTP_OPEN_START, 3, element_.load(), retry_.load(), event->url);
}

void InputStream::ConnectNotifier::notify_tcp_open_start(const AVTcpEvent *event) {
    ZLOG(log_.load(), LOG_LEVEL_INFO, "tcp start open ip=%s port=%d", event->ip, event->port);
    // The TCP event is read only for its address and port, so the URL is the one given at
    // construction.
    notify(NOTIFY_TCP_OPEN_START, 3, element_.load(), retry_.load(), url_.c_str());
}

void InputStream::ConnectNotifier::notify_http_open_end(const AVHttpEvent *event) {
    ZLOG(log_.load(), LOG_LEVEL_INFO, "http end open url=%s code=%d error=%d filesize=%" PRId64,
         mask_url(event->url).c_str(), event->code, event->error, event->filesize);
    // The casts fix the types the template deduces, whatever the event's fields are declared as.
    notify(NOTIFY_HTTP_OPEN_END, 6, element_.load(), retry_.load(), event->url, int(event->code),
           int(event->error), int64_t(event->filesize));
}

void InputStream::ConnectNotifier::notify_tcp_open_end(const AVTcpEvent *event) {
    ZLOG(log_.load(), LOG_LEVEL_INFO, "tcp end open ip=%s port=%d error=%d fd=%d family=%d",
         event->ip, event->port, event->error, event->fd, event->family);
    notify(NOTIFY_TCP_OPEN_END, 6, element_.load(), retry_.load(), url_.c_str(), event->ip,
           int(event->port), int(event->error));
}

void InputStream::ConnectNotifier::notify_http_reconnect_start(const AVHttpEvent *event) {
    ZLOG(log_.load(), LOG_LEVEL_INFO, "http start reconnect url=%s offset=%" PRId64 " error_code=%d error=%d",
         mask_url(event->url).c_str(), event->offset, event->code, event->error);
    notify(NOTIFY_STREAM_RECONNECT_START, 2, url_.c_str(), retry_.load());
}

void InputStream::ConnectNotifier::notify_http_reconnect_end(const AVHttpEvent *event) {
    ZLOG(log_.load(), LOG_LEVEL_INFO, "http end reconnect url=%s offset=%" PRId64 " error_code=%d error=%d",
         mask_url(event->url).c_str(), event->offset, event->code, event->error);
    // The number is reported before it is updated, so the start and end of one reconnect carry the
    // same one. With retry 2 a failure reports 2 and stores 3; a success after that reports 3 and
    // stores 0.
    int retry = retry_.load();
    notify(NOTIFY_STREAM_RECONNECT_END, 4, url_.c_str(), int(event->error), retry, -1);
    retry_.store(event->error != 0 ? retry + 1 : 0);
}

int forward_protocol_event(AVProtocolEventContext *context, int event, const char *protocol,
                           void *record) {
    // A null context gives 1 and delivers nothing, while a context without a notifier drops the
    // event and still gives 0.
    if (!context)
        return 1;
    // opaque must have been stored as a ConnectNotifier pointer, since the cast cannot check it,
    // and the notifier must outlive the events.
    if (auto *notifier = static_cast<InputStream::ConnectNotifier *>(context->opaque))
        notifier->on_ffmpeg_protocol_event(event, protocol, record);
    // Never reject a connection.
    return 0;
}

}  // namespace ZMedia
