#pragma once

#include <atomic>
#include <string>

extern "C" {
#include <libavutil/protocol_event.h>
}

#include "common/log/atomic_logable.h"
#include "common/model/url_type.h"
#include "module/stream/input_stream.h"

namespace ZMedia {

class NotifyListenerCollection;
class StreamElement;

// Turns the HTTP and TCP connection events of an input into notifications.
class InputStream::ConnectNotifier : public AtomicLogable {
public:
    ConnectNotifier(NotifyListenerCollection *listeners, const std::string &user_type,
                    URLType url_type, int quality, const std::string &url, BaseLog *log);

    void set_notfiy_listener_colloection(NotifyListenerCollection *listeners);
    // Before each open attempt: the element and the attempt's number.
    void set_stream_element(StreamElement *element, int retry);
    void on_ffmpeg_protocol_event(int event, const char *protocol, void *record);

private:
    void notify_http_open_start(const AVHttpEvent *event);
    void notify_tcp_open_start(const AVTcpEvent *event);
    void notify_http_open_end(const AVHttpEvent *event);
    void notify_tcp_open_end(const AVTcpEvent *event);
    void notify_http_reconnect_start(const AVHttpEvent *event);
    void notify_http_reconnect_end(const AVHttpEvent *event);

    template <typename... Vs>
    void notify(NotifyType code, int argc, const Vs &...values);

    // Events arrive on the opening thread and on the demux thread.
    std::atomic<int> retry_{0};
    std::atomic<NotifyListenerCollection *> listeners_;
    const std::string user_type_;
    const URLType url_type_;
    const std::string url_;
    const int quality_;
    std::atomic<StreamElement *> element_{nullptr};
};

// Installed as the event context's callback: hands every event to the context's notifier.
int forward_protocol_event(AVProtocolEventContext *context, int event, const char *protocol,
                           void *record);

}  // namespace ZMedia
