#pragma once

#include <atomic>
#include <functional>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/protocol_event.h>
}

#include "common/log/atomic_logable.h"
#include "common/model/joint_wrapper_flag.h"
#include "common/model/url_type.h"
#include "common/model/stream_element.h"
#include "common/notify/notify_keys.h"
#include "common/notify/notify_listener_collection.h"
#include "common/notify/notify_type.h"
#include "common/sync/task_runner.h"
#include "common/utils/report_throttle.h"
#include "module/stream/format_input.h"
#include "module/stream/input_stream_listeners.h"
#include "module/stream/quality_splice.h"
#include "module/stream/switch_quality_params.h"
#include "module/stream/read_failure_run.h"
#include "module/stream/timestamp_continuity.h"

namespace ZMedia {

class PacketWrapper;
class SubInputStreamInfo;
template <typename T>
class IWrapperMultiQueueSendable;

// One opened URL: the input of one stream element. Opens with per-scheme
// options, then a demux thread sends every packet of its kept streams into
// their queues, between start and end markers, and reconnects a live input.
class InputStream : public AtomicLogable {
public:
    class ConnectNotifier;

    InputStream(int serial, NotifyListenerCollection *listeners,
                ISwitchQualityPositionReachedListener *switch_listener,
                IInputStreamReopenListener *reopen_listener, int quality_serial, BaseLog *log);
    ~InputStream() override;

    InputStream(const InputStream &) = delete;
    InputStream &operator=(const InputStream &) = delete;

    // Blocking. Appends one new info per kept stream to `infos` (the caller owns them).
    bool open(StreamElement *element, std::list<SubInputStreamInfo *> &infos, int open_attempts,
              long *duration, bool is_live, InputStreamOpenInterruptCallback *interrupt_callback,
              std::map<std::string, std::string> *query_parameters, bool pending_mode);
    // Frees the format context and the event channel; the demux thread must be stopped.
    bool close();

    // Where the packets of one kept stream go; called after the open, once per stream.
    void set_wrapper_multi_queue(AVMediaType type, int stream_index,
                                 IWrapperMultiQueueSendable<PacketWrapper> *queue);
    void set_log(BaseLog *log);
    // The bundle HTTPS peers are verified against; before `open`.
    void set_ca_file(const std::string &ca_file);

    URLType get_url_type() const;
    const std::string &get_user_type() const;
    int get_quality() const;

    // The demux thread.
    bool start();
    bool stop();
    bool pause();
    bool resume();
    // Positions the input at `position` ms under `serial`; unless `no_pre_read`, reads the
    // first packet at once and reports its position in `actual_position`.
    bool seek(long position, bool no_pre_read, int serial, long &actual_position);
    // Packets read from now on carry at least this serial (a serial never goes back).
    void raise_serial(int serial);
    // From stop() on; a callback that would wait for the stopper answers at once.
    bool is_stopping() const { return runner_.stop_requested(); }
    // The format's start time in ms, on the timeline of the packet positions.
    int64_t get_start_time() const { return start_time_ms_.load(); }

    // Hands over a pending seamless switch; the one it replaces is freed here.
    // False when the input has already read to its end: no packet will reach
    // the position any more.
    bool start_switch_quality(std::unique_ptr<SwitchQualityParams> params);
    // On the new input of a seamless switch: what it pre-buffered goes behind the
    // live queues, it sends there from now on, reports to `listeners` and reads on.
    void on_finish_quality_switch(const std::vector<QualitySplice> &splices,
                                  NotifyListenerCollection *listeners);

    // Rotation in degrees of a display matrix, as the renders expect it; 0 without one.
    static float get_rotation(const int32_t *display_matrix);

private:
    // What the demux loop needs of each kept stream, by stream index.
    struct KeptStream {
        int stream_id = -1;
        AVMediaType media_type = AVMEDIA_TYPE_UNKNOWN;
        int frame_rate = 0;
        float rotation = 0;
    };

    enum StreamChoice { STREAM_KEPT, STREAM_SKIPPED, STREAM_UNSUPPORTED };
    StreamChoice choose_stream(const AVStream *stream) const;

    // Open attempts over the URL and the backup URL; the opened input or null with the result.
    std::unique_ptr<FormatInput> open_internal(InputStreamOpenInterruptCallback *interrupt_callback,
                                               int &result);
    void init_format_options(const std::string &url);
    std::vector<std::string> open_urls() const;
    void select_streams(std::list<SubInputStreamInfo *> &infos);
    void describe_streams();

    // Demux task and its parts: the start markers, then one packet a pass.
    bool send_start_markers();
    bool unpack_packet_pass();
    // Sends a marker under `serial` to every queue, in index order, that `wants`; `sent`
    // follows each send. False once stopped.
    bool send_markers(JointWrapperFlag flag, int serial, const std::function<bool(int)> &wants,
                      const std::function<void(int)> &sent);
    // Stop-aware pool acquire: null once stopped. Called with the queue lock held, which
    // it gives up around its back-off sleeps; `queue` is looked up again afterwards.
    PacketWrapper *acquire_wrapper(std::unique_lock<std::mutex> &queue_lock, int stream_index,
                                   IWrapperMultiQueueSendable<PacketWrapper> *&queue);
    // These return false when the loop must end.
    bool send_packet(int read_serial);
    bool handle_end_of_stream(int read_serial);
    bool handle_read_error(int error, int read_serial);
    // End markers under `serial` for every stream that had data, a report for the others.
    bool send_end_markers(int serial);
    // After each packet, with the queue lock held: false once a pending switch took over.
    bool check_switch_position();
    // Puts taken-out switch parameters back unless newer ones came in meanwhile.
    void keep_switch_params(std::unique_ptr<SwitchQualityParams> params);
    // The input ended before the switch position: the switch cannot happen.
    void drop_unreachable_switch();
    bool reconnect();
    void apply_packet_side_data(int stream_index);
    int reopen();
    void remap_queues(AVFormatContext *context);
    // Waits up to `ms` or until stopped; false once stopped.
    bool sleep_unless_stopped(int ms) { return runner_.sleep_for(std::chrono::milliseconds(ms)); }

    template <typename... Vs>
    void notify_element(NotifyType code, int argc, const Vs &...values);
    template <typename... Vs>
    void notify_stream(int stream_index, NotifyType code, int argc, const Vs &...values);
    void notify_input_cahce_size_increase(IWrapperMultiQueueSendable<PacketWrapper> *queue,
                                          int stream_index, int64_t bytes, int serial);
    void notify_input_cahce_end(int stream_index, int serial);
    void notify_end_packet_without_normal(int stream_index);
    // 40100 at most once a second, with one log line for the errors in between.
    void check_notify_input_error(int error, const char *what);

    // Open state: written by `open` and `reopen`, read by the demux thread.
    std::unique_ptr<FormatInput> format_;
    AVDictionary *open_options_ = nullptr;
    StreamElement *element_ = nullptr;
    std::map<std::string, std::string> *query_parameters_ = nullptr;
    std::unique_ptr<ConnectNotifier> notifier_;
    AVProtocolEventContext *event_context_ = nullptr;
    std::string ca_file_;

    std::map<int, IWrapperMultiQueueSendable<PacketWrapper> *> queues_by_index_;
    // Every queue with its media type, by the stream index the owner registered it for;
    // a reopen maps them again.
    std::map<int, std::pair<AVMediaType, IWrapperMultiQueueSendable<PacketWrapper> *>> registered_queues_;
    std::mutex queue_mutex_;
    std::map<int, KeptStream> kept_streams_;

    bool is_live_ = false;
    // Stamped on packets as a read starts; a seek sets it under the format
    // mutex, a reconnect only raises it.
    std::atomic<int> serial_;
    // Guards the format context against a seek on another thread. Taken inside the queue
    // mutex.
    std::mutex format_mutex_;
    // Guarded by the format mutex: a seek and a reopen start the input's own timeline again.
    TimestampContinuity continuity_;
    // Demux task only: whether each queue had data since its start marker.
    std::map<int, bool> had_data_;

    AVPacket *packet_ = nullptr;
    AVPacket *pre_read_packet_ = nullptr;
    int pre_read_result_ = -1;

    std::atomic<NotifyListenerCollection *> listeners_;
    // Read errors: one report a second at most.
    ReportThrottle error_reports_{1000000};
    int consecutive_errors_ = 0;
    // Demux task only: the failed reads since the last packet.
    ReadFailureRun read_failures_;
    int64_t last_position_ = 0;

    // Demux task only: the position of the last key packet of any stream.
    int64_t last_key_position_ = 0;
    std::atomic<int64_t> start_time_ms_{0};
    // Owned. Changes hands by exchange: whoever takes them out frees them.
    std::atomic<SwitchQualityParams *> switch_params_{nullptr};
    // Set once the demux task sent its end markers, until a seek.
    std::atomic<bool> at_end_{false};
    ISwitchQualityPositionReachedListener *switch_listener_;
    int quality_serial_;
    int open_attempts_ = 1;
    bool reconnect_enabled_ = false;
    IInputStreamReopenListener *reopen_listener_;
    std::atomic<bool> pending_mode_{false};
    // The demux task. One run only: its stop flag also interrupts the open.
    TaskRunner runner_;
};

template <typename... Vs>
void InputStream::notify_element(NotifyType code, int argc, const Vs &...values) {
    if (NotifyListenerCollection *listeners = listeners_.load())
        listeners->notify_listeners(NotifyKeys::element(*element_), code, argc, values...);
}

template <typename... Vs>
void InputStream::notify_stream(int stream_index, NotifyType code, int argc, const Vs &...values) {
    const KeptStream &kept = kept_streams_[stream_index];
    if (NotifyListenerCollection *listeners = listeners_.load())
        listeners->notify_listeners(element_->get_user_type(), element_->get_url_type(),
                                    element_->get_quality(), kept.stream_id, stream_index,
                                    kept.media_type, code, argc, values...);
}

}  // namespace ZMedia
