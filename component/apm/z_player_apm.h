#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "common/log/logable.h"
#include "common/sync/task_runner.h"
#include "common/model/network_type.h"
#include "common/model/seek_type_setting.h"
#include "common/model/url_type.h"
#include "common/notify/notify_type.h"
#include "component/apm/apm_event_id.h"
#include "component/apm/app_information.h"
#include "component/apm/device_infomation.h"
#include "component/player/player_state/player_state_enum.h"

namespace ZMedia {

class MediaModel;

// Records one player's playback-quality events as flat JSON objects of
// strings and has a sender thread post them in batches. Hooks run on any
// thread and do no I/O.
class ZPlayerAPM : public Logable {
public:
    // The build's endpoint; empty turns reporting off.
    static const char *const DEFAULT_REMOTE_ADDRESS;
    static constexpr int DEFAULT_TICK_MS = 100;
    static constexpr size_t DEFAULT_QUEUE_LIMIT = 1000;
    static constexpr int TICKS_PER_BATCH = 300;
    static constexpr int TICKS_PER_RETRY = 50;

    enum SendResult { SEND_OK = 0, SEND_FAILED = 1, SEND_UNSERIALISABLE = 2, SEND_NOTHING = 3 };

    // The device and app records are copied: the platform may delete them.
    ZPlayerAPM(const DeviceInfomation *device, const AppInformation *app, const std::string &version, BaseLog *log,
               const std::string &local_dir);
    ~ZPlayerAPM() override;
    ZPlayerAPM(const ZPlayerAPM &) = delete;
    ZPlayerAPM &operator=(const ZPlayerAPM &) = delete;

    // Settings, before start_sender().
    void set_remote_address(const std::string &url) { remote_address_ = url; }
    void set_ca_file(const std::string &ca_file) { ca_file_ = ca_file; }
    void set_tick_ms(int tick_ms) { tick_ms_ = tick_ms; }
    void set_queue_limit(size_t limit) { queue_limit_ = limit; }

    void start();
    // Starts the sender once; never while reporting is off.
    void start_sender();
    // Sends what is pending once and waits for a sender that was started.
    void stop();
    void sync_network_type(NetworkType type) { network_type_ = type; }

    void on_play_start(bool, const MediaModel *model);
    void on_play_item_play_start(bool, const MediaModel *model);
    // Milliseconds since the play start (or the restarting resume).
    long on_first_frame();
    void on_play_end(int error);
    void on_play_item_play_end(int error);
    void on_tcp_open_start(int retry);
    void on_tcp_open_end(int retry, const std::string &ip, int port, int error);
    void on_buffer_start(PlayerStateEnum state);
    void on_buffer_end();
    void on_seek_start(SeekTypeSetting mode);
    void on_seek_end(bool failed);
    void on_stop();
    void on_release();
    void on_end();
    void on_switch_quality_start(int quality, bool immediately);
    void on_switch_quality_end(int quality, NotifyType code);
    void on_http_open_start(int retry);
    void on_http_open_end(int retry, int http_code, int error);
    void on_resume_render(bool restart);

private:
    using Event = nlohmann::json;

    // The play values an event is built from, copied under the play mutex.
    struct Play {
        std::string url;
        std::string user_type;
        int url_type = 0;
        int64_t play_id = 0;
        bool live = false;
    };

    static int64_t now_ms();
    bool reporting() const { return !remote_address_.empty(); }
    void play_started(bool item, const MediaModel *model);
    // Guarded by play_mutex_.
    bool check_media_selected_media_element() const;
    // The event with the 15 common keys, from the play values.
    Event create_event(ApmEventID id, const Play &play) const;
    // The current play values when the play guard holds.
    bool guarded_play(Play &play);
    // An event of the common keys alone, under the play guard.
    void push_common_event(ApmEventID id);
    // Drops the oldest queued event when the queue is full; nothing while reporting is off.
    void push_event(Event event);
    std::unique_ptr<Event> merge_events();
    int send_event(const Event *batch);
    // One tick of the sender: a batch every TICKS_PER_BATCH ticks, or the
    // held one again every TICKS_PER_RETRY ticks while sending fails.
    bool send_event_pass();
    // At the stop: what is pending goes once more.
    void send_event_loop_end();
    // Holds the batch when it failed to go.
    void send_batch(std::unique_ptr<Event> batch);
    void clear_event_queue();

    const DeviceInfomation device_;
    const AppInformation app_;
    const std::string version_;
    std::string remote_address_;
    std::string ca_file_;
    int tick_ms_ = DEFAULT_TICK_MS;
    size_t queue_limit_ = DEFAULT_QUEUE_LIMIT;

    // Guards the current play: the model copy, its values and the start times.
    std::mutex play_mutex_;
    std::unique_ptr<MediaModel> model_;
    Play play_;
    int64_t play_start_ms_ = 0;
    int64_t seek_start_ms_ = 0;
    int64_t http_start_ms_ = 0;
    int64_t tcp_start_ms_ = 0;
    int64_t buffering_start_ms_ = 0;
    int64_t switch_start_ms_ = 0;

    std::atomic<bool> item_play_{false};
    std::atomic<int> current_quality_{-1};
    std::atomic<bool> immediately_{false};
    std::atomic<int> seek_mode_{SEEK_TYPE_NORMAL};
    std::atomic<int> buffering_state_{0};
    std::atomic<int> network_type_{NETWORK_TYPE_UNKNOWN};

    // Guards the queue; never held while sending.
    std::mutex queue_mutex_;
    std::deque<Event> queue_;
    bool drop_warned_ = false;

    // Sender thread only.
    std::unique_ptr<Event> held_;
    int ticks_ = 0;
    int retries_ = 0;
    TaskRunner sender_{[this] { return send_event_pass(); }, [this] { send_event_loop_end(); }};
};

}  // namespace ZMedia
