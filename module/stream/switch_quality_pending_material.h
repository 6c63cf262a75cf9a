#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/cache/wrapper_multi_queue.h"
#include "common/log/logable.h"
#include "common/model/packet_wrapper.h"
#include "common/model/sub_input_stream_info.h"
#include "common/model/url_type.h"
#include "common/notify/i_notify_listener.h"
#include "common/notify/notify_listener_collection.h"
#include "module/stream/input_stream.h"
#include "module/stream/input_stream_listeners.h"

namespace ZMedia {

class StreamElement;

// A quality switch in flight: the new quality opened beside the old one,
// pre-buffering into pending queues until it is spliced into the live ones.
// The new input reports only to the material until then.
class SwitchQualityPendingMaterial : public NotifyListenerCollection, public INotifyListener, public Logable {
public:
    using LiveQueues = std::vector<std::unique_ptr<WrapperMultiQueue<PacketWrapper>>>;

    // How the new input is opened.
    struct Request {
        StreamElement *element = nullptr;
        std::string user_type;
        URLType url_type = ZAUDIO_AND_VIDEO;
        int quality = 0;
        // App timeline (ms); -1: no seek.
        long switch_position = -1;
        int quality_serial = 0;
        int serial = 0;
        int open_attempts = 1;
        bool is_live = false;
        ISwitchQualityPositionReachedListener *switch_listener = nullptr;
        IInputStreamReopenListener *reopen_listener = nullptr;
        InputStreamOpenInterruptCallback *interrupt_callback = nullptr;
        std::string ca_file;
    };

    explicit SwitchQualityPendingMaterial(BaseLog *log);
    ~SwitchQualityPendingMaterial() override;
    SwitchQualityPendingMaterial(const SwitchQualityPendingMaterial &) = delete;
    SwitchQualityPendingMaterial &operator=(const SwitchQualityPendingMaterial &) = delete;

    // Blocking: opens, seeks and starts the new input into pending queues.
    bool start(const Request &request, const LiveQueues &live_queues);
    // Stops and frees the new input and what it pre-buffered, unless spliced.
    bool stop();
    // The splice. With `wait`, up to 1 s for a first packet in every pending
    // queue; -1, changing nothing, when one stays empty. Otherwise the latest
    // first position (-1 when none is known). The new input takes `slot`,
    // whose old input moves to `replaced`.
    int64_t apply(std::unique_ptr<InputStream> &slot, std::unique_ptr<InputStream> &replaced,
                  NotifyListenerCollection *listeners, bool wait);

    void on_notify(const std::string &user_type, URLType url_type, int quality, int stream_id, int stream_index,
                   AVMediaType media_type, NotifyType code, int argc, const NotifyArgs &args) override;

    const std::string &get_user_type() const { return user_type_; }
    URLType get_url_type() const { return url_type_; }
    int get_quality() const { return quality_; }
    long get_switch_position() const { return switch_position_; }
    int get_quality_serial() const { return quality_serial_; }

private:
    struct Pending {
        std::unique_ptr<SubInputStreamInfo> info;
        std::unique_ptr<WrapperMultiQueue<PacketWrapper>> queue;
        WrapperMultiQueue<PacketWrapper> *live = nullptr;
        // Start position of the queue at its first packet; -1 before.
        std::atomic<int64_t> first_position{-1};
    };

    bool wait_first_positions();
    int64_t latest_first_position() const;

    std::string user_type_;
    URLType url_type_ = ZAUDIO_AND_VIDEO;
    int quality_ = 0;
    long switch_position_ = -1;
    int quality_serial_ = 0;
    std::unique_ptr<InputStream> input_;
    // Streams of the new input that a live queue takes over; the others are
    // never read, so their packets are dropped.
    std::vector<std::unique_ptr<Pending>> pending_;
    std::vector<std::unique_ptr<SubInputStreamInfo>> unmatched_infos_;

    std::mutex first_mutex_;
    std::condition_variable first_known_;
};

}  // namespace ZMedia
