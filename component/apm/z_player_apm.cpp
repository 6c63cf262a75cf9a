/*
 * Turns the player's callbacks into flat JSON events and times the paired ones. A play start
 * copies the media model and fills the shared play values and start time; later hooks lock the
 * play mutex, check that a stream element is selected, copy those values and read or write a start
 * time. The event is built from the copy and queued after the mutex is released, so the play mutex
 * and the queue mutex are not held together. A start hook has to run before its end hook for the
 * elapsed time to mean anything. Resetting the model, as start() and stop() do, silences the
 * guarded hooks until the next play start.
 */
#include "component/apm/z_player_apm.h"

extern "C" {
#include <libavutil/time.h>
}

#include "common/log/base_log.h"
#include "common/log/url_mask.h"
#include "common/model/media_model.h"
#include "common/model/stream_element.h"
#include "common/utils/random_utils.h"
#include "common/utils/time_utils.h"
#include "module/stream/format_options.h"

namespace ZMedia {

const char *const ZPlayerAPM::DEFAULT_REMOTE_ADDRESS = APM_REMOTE_ADDRESS;

namespace {
// Event values are strings throughout, so a flag travels as "1" or "0" and not as a JSON boolean.
std::string yes_no(bool value) { return value ? "1" : "0"; }
}  // namespace

// A null device or app gives a record of empty strings, so create_event can read both without a
// check and the keys are still present.
ZPlayerAPM::ZPlayerAPM(const DeviceInfomation *device, const AppInformation *app, const std::string &version,
                       BaseLog *log, const std::string &)
    : Logable(log), device_(device ? *device : DeviceInfomation("", "", "", "", "", 0)),
      app_(app ? *app : AppInformation("", "", "")), version_(version), remote_address_(DEFAULT_REMOTE_ADDRESS),
      ca_file_(DEFAULT_CA_FILE) {}

// The sender is stopped first because its thread uses the queue and the held batch; what is still
// queued after its last send is discarded.
ZPlayerAPM::~ZPlayerAPM() {
    ZLOG(log_, LOG_LEVEL_INFO, "destroy ZPlayerAPM START");
    sender_.stop();
    clear_event_queue();
    ZLOG(log_, LOG_LEVEL_INFO, "destroy ZPlayerAPM END");
}

// av_gettime_relative counts microseconds from an unspecified point, so the result is good for
// differences only. The "timestamp" key therefore takes its value from TimeUtils.
int64_t ZPlayerAPM::now_ms() { return av_gettime_relative() / 1000; }

// Forgets the model of an earlier play, so guarded hooks stay silent until a play start supplies a
// new one. The sender thread is started separately by start_sender().
void ZPlayerAPM::start() {
    std::lock_guard<std::mutex> lock(play_mutex_);
    model_.reset();
}

void ZPlayerAPM::stop() {
    // Only a sender that was started is waited for.
    sender_.stop();
    // Taken only after the sender has been waited for, so that a slow last post does not block
    // hooks that need this mutex.
    std::lock_guard<std::mutex> lock(play_mutex_);
    model_.reset();
}

// This is the guard of most hooks: it is false without a model, with an empty element list and
// with no selected element. It takes no lock itself, so the caller must hold play_mutex_.
bool ZPlayerAPM::check_media_selected_media_element() const {
    if (!model_)
        return false;
    for (const StreamElement *element : *model_->get_stream_elements())
        if (element->is_selected())
            return true;
    return false;
}

// Works on the caller's copy of the play values and on members that are const or atomic, so it
// runs without play_mutex_. Callers add their own keys to the returned object before queueing it.
ZPlayerAPM::Event ZPlayerAPM::create_event(ApmEventID id, const Play &play) const {
    Event event = Event::object();
    event["event_id"] = get_event_name(id);
    event["network_type"] = get_network_type_name(static_cast<NetworkType>(network_type_.load()));
    event["device_model"] = device_.device_model();
    event["device_os"] = device_.platform();
    event["device_os_version"] = device_.os_version();
    event["device_id"] = device_.device_id();
    event["device_manufacturer"] = device_.device_manufacturer();
    event["author_id"] = app_.author_id();
    // A URL's credentials and signed tokens are of no use to the log service.
    event["url"] = mask_url(play.url);
    event["is_live"] = yes_no(play.live);
    // The random id drawn at the play start ties together the events of one play.
    event["session_id"] = std::to_string(play.play_id);
    event["zplayer_version"] = version_;
    event["timestamp"] = std::to_string(TimeUtils::get_current_timestamp());
    event["app_id"] = app_.app_id();
    event["app_version"] = app_.app_version();
    return event;
}

// The caller must already hold play_mutex_; locking it here would deadlock, as std::mutex is not
// recursive. On false, the output is left untouched and the caller drops its event.
bool ZPlayerAPM::guarded_play(Play &play) {
    if (!check_media_selected_media_element())
        return false;
    play = play_;
    return true;
}

// Shared by both start hooks. A null model, or one without a selected element, replaces the old
// model but queues no event, and the earlier url, play id and start time stay in place.
void ZPlayerAPM::play_started(bool item, const MediaModel *model) {
    // Remembered so that on_first_frame and on_play_end can pick the matching end event.
    item_play_ = item;
    Play play;
    {
        std::lock_guard<std::mutex> lock(play_mutex_);
        model_.reset(model ? new MediaModel(*model) : nullptr);
        // An item play is reported as not live even if its model is live.
        play_.live = !item && model && model->is_live();
        if (!check_media_selected_media_element())
            return;
        // The first selected element wins; its values describe the play in the events that follow.
        for (const StreamElement *element : *model_->get_stream_elements()) {
            if (!element->is_selected())
                continue;
            play_.url = element->get_url();
            play_.user_type = element->get_user_type();
            play_.url_type = element->get_url_type();
            break;
        }
        play_.play_id = RandomUtils::get_random_int64_t();
        play_start_ms_ = now_ms();
        play = play_;
    }
    Event event = create_event(item ? APM_EVENT_ITEM_PLAY_START : APM_EVENT_PLAY_START, play);
    event["url_type"] = get_url_type_name(static_cast<URLType>(play.url_type));
    push_event(std::move(event));
    // -1 means that no quality has been shown yet, which keeps the first quality notification of
    // the new play from being reported as a switch.
    current_quality_ = -1;
}

void ZPlayerAPM::on_play_start(bool, const MediaModel *model) { play_started(false, model); }

void ZPlayerAPM::on_play_item_play_start(bool, const MediaModel *model) { play_started(true, model); }

// Reports the play start as finished with error 0. The elapsed time is returned even when the
// guard in on_play_end suppresses the event.
long ZPlayerAPM::on_first_frame() {
    int64_t start = 0;
    {
        // The lock ends with this block because the end hooks called below lock the same mutex.
        std::lock_guard<std::mutex> lock(play_mutex_);
        start = play_start_ms_;
    }
    const long elapsed = static_cast<long>(now_ms() - start);
    ZLOG(log_, LOG_LEVEL_INFO, "on_first_frame elapsed_time=%ld", elapsed);
    if (item_play_)
        on_play_item_play_end(0);
    else
        on_play_end(0);
    return elapsed;
}

void ZPlayerAPM::on_play_end(int error) {
    // An item play that ends through this hook still gets the item event: after
    // on_play_item_play_start, on_play_end(-5) queues APM_EVENT_ITEM_PLAY_END with error_code
    // "-5".
    if (item_play_) {
        on_play_item_play_end(error);
        return;
    }
    Play play;
    int64_t elapsed = 0;
    {
        std::lock_guard<std::mutex> lock(play_mutex_);
        if (!guarded_play(play))
            return;
        elapsed = now_ms() - play_start_ms_;
    }
    Event event = create_event(APM_EVENT_PLAY_END, play);
    event["elapsed_time"] = std::to_string(elapsed);
    event["error_code"] = std::to_string(error);
    push_event(std::move(event));
}

void ZPlayerAPM::on_play_item_play_end(int error) {
    Play play;
    int64_t elapsed = 0;
    {
        std::lock_guard<std::mutex> lock(play_mutex_);
        play = play_;
        elapsed = now_ms() - play_start_ms_;
    }
    Event event = create_event(APM_EVENT_ITEM_PLAY_END, play);
    event["elapsed_time"] = std::to_string(elapsed);
    event["error_code"] = std::to_string(error);
    push_event(std::move(event));
}

void ZPlayerAPM::on_tcp_open_start(int retry) {
    Play play;
    {
        std::lock_guard<std::mutex> lock(play_mutex_);
        if (!guarded_play(play))
            return;
        // There is one stamp for TCP opens, so a retry overwrites it and the end event measures
        // from the latest start.
        tcp_start_ms_ = now_ms();
    }
    Event event = create_event(APM_EVENT_TCP_START, play);
    event["retry_time"] = std::to_string(retry);
    event["url_type"] = get_url_type_name(static_cast<URLType>(play.url_type));
    push_event(std::move(event));
}

void ZPlayerAPM::on_tcp_open_end(int retry, const std::string &ip, int port, int error) {
    Play play;
    int64_t elapsed = 0;
    {
        std::lock_guard<std::mutex> lock(play_mutex_);
        if (!guarded_play(play))
            return;
        // With a start stamped at 1000 and an end at 1250, elapsed_time becomes "250".
        elapsed = now_ms() - tcp_start_ms_;
    }
    Event event = create_event(APM_EVENT_TCP_END, play);
    event["retry_time"] = std::to_string(retry);
    event["url_type"] = get_url_type_name(static_cast<URLType>(play.url_type));
    event["ip"] = ip;
    event["port"] = std::to_string(port);
    event["error"] = std::to_string(error);
    event["elapsed_time"] = std::to_string(elapsed);
    push_event(std::move(event));
}

void ZPlayerAPM::on_buffer_start(PlayerStateEnum state) {
    Play play;
    {
        std::lock_guard<std::mutex> lock(play_mutex_);
        if (!guarded_play(play))
            return;
        // Kept because on_buffer_end gets no state argument and repeats this one in its event.
        buffering_state_ = static_cast<int>(state);
        buffering_start_ms_ = now_ms();
    }
    Event event = create_event(APM_EVENT_BUFFER_START, play);
    event["player_state"] = get_player_state_name(state);
    push_event(std::move(event));
}

void ZPlayerAPM::on_buffer_end() {
    Play play;
    int64_t elapsed = 0;
    {
        std::lock_guard<std::mutex> lock(play_mutex_);
        if (!guarded_play(play))
            return;
        // Without a buffering start since the play: from the last one recorded, or from 0.
        elapsed = now_ms() - buffering_start_ms_;
    }
    Event event = create_event(APM_EVENT_BUFFER_END, play);
    event["elapsed_time"] = std::to_string(elapsed);
    event["player_state"] = get_player_state_name(static_cast<PlayerStateEnum>(buffering_state_.load()));
    push_event(std::move(event));
}

void ZPlayerAPM::on_seek_start(SeekTypeSetting mode) {
    Play play;
    {
        std::lock_guard<std::mutex> lock(play_mutex_);
        if (!guarded_play(play))
            return;
        seek_start_ms_ = now_ms();
        // Kept for on_seek_end, which is told only whether the seek failed. If a second seek
        // starts before the first ends, both the mode and the start time are those of the second.
        seek_mode_ = mode;
    }
    Event event = create_event(APM_EVENT_SEEK_START, play);
    event["seek_mode"] = get_seek_mode_name(mode);
    push_event(std::move(event));
}

void ZPlayerAPM::on_seek_end(bool failed) {
    Play play;
    int64_t elapsed = 0;
    {
        std::lock_guard<std::mutex> lock(play_mutex_);
        if (!guarded_play(play))
            return;
        elapsed = now_ms() - seek_start_ms_;
    }
    Event event = create_event(APM_EVENT_SEEK_END, play);
    event["result"] = failed ? "failed" : "success";
    event["elapsed_time"] = std::to_string(elapsed);
    event["seek_mode"] = get_seek_mode_name(static_cast<SeekTypeSetting>(seek_mode_.load()));
    push_event(std::move(event));
}

// Stop, release and end events need the model, so their hooks must run before stop() resets it;
// afterwards the guard fails and nothing is queued.
void ZPlayerAPM::push_common_event(ApmEventID id) {
    Play play;
    {
        std::lock_guard<std::mutex> lock(play_mutex_);
        if (!guarded_play(play))
            return;
    }
    push_event(create_event(id, play));
}

void ZPlayerAPM::on_stop() { push_common_event(APM_EVENT_STOP); }

void ZPlayerAPM::on_release() { push_common_event(APM_EVENT_RELEASE); }

void ZPlayerAPM::on_end() { push_common_event(APM_EVENT_END); }

void ZPlayerAPM::on_switch_quality_start(int quality, bool immediately) {
    Play play;
    const int current = current_quality_;
    {
        std::lock_guard<std::mutex> lock(play_mutex_);
        // While the current quality is -1 there is no old quality to name, so the switch is not
        // reported and its start time is not stamped.
        if (!guarded_play(play) || current == -1)
            return;
        immediately_ = immediately;
        switch_start_ms_ = now_ms();
    }
    Event event = create_event(APM_EVENT_SWITCH_QUALITY_START, play);
    event["old_quality"] = std::to_string(current);
    event["new_quality"] = std::to_string(quality);
    event["immediately"] = yes_no(immediately);
    event["user_type"] = play.user_type;
    event["url_type"] = get_url_type_name(static_cast<URLType>(play.url_type));
    push_event(std::move(event));
}

// Reports a switch only if a quality was already known. With 2 current, a successful end for 3
// queues old_quality "2" and new_quality "3" and then makes 3 current. If the guard fails, the
// method returns before the current quality is updated.
void ZPlayerAPM::on_switch_quality_end(int quality, NotifyType code) {
    Play play;
    int64_t elapsed = 0;
    const int current = current_quality_;
    {
        std::lock_guard<std::mutex> lock(play_mutex_);
        if (!guarded_play(play))
            return;
        if (current != -1) {
            // Written to the shared play values, not just the copy, so later events carry the new
            // url too. "unknown" stays when no element of the model has the requested quality.
            play_.url = "unknown";
            for (const StreamElement *element : *model_->get_stream_elements()) {
                if (element->get_quality() == quality) {
                    play_.url = element->get_url();
                    break;
                }
            }
            // The copy made by guarded_play still holds the previous url, so it is taken again
            // after the change.
            play = play_;
            elapsed = now_ms() - switch_start_ms_;
        }
    }
    if (current != -1) {
        Event event = create_event(APM_EVENT_SWITCH_QUALITY_END, play);
        event["old_quality"] = std::to_string(current);
        event["new_quality"] = std::to_string(quality);
        event["user_type"] = play.user_type;
        event["url_type"] = get_url_type_name(static_cast<URLType>(play.url_type));
        event["immediately"] = yes_no(immediately_);
        event["elapsed_time"] = std::to_string(elapsed);
        switch (code) {
        case NOTIFY_VIDEO_QUALITY_CHANGED:
            event["result"] = "success";
            break;
        case NOTIFY_QUALITY_SWITCH_FAILED:
            event["result"] = "failed";
            break;
        case NOTIFY_QUALITY_SWITCH_CANCELED:
            event["result"] = "cancel";
            break;
        case NOTIFY_QUALITY_SWITCH_RETRY_LATER:
            event["result"] = "retry_later";
            break;
        // For other codes the event goes out without a "result" key.
        default:
            break;
        }
        push_event(std::move(event));
    }
    // The first drawn frame's quality after a play start is only recorded.
    if (code == NOTIFY_VIDEO_QUALITY_CHANGED)
        current_quality_ = quality;
}

void ZPlayerAPM::on_http_open_start(int retry) {
    Play play;
    {
        std::lock_guard<std::mutex> lock(play_mutex_);
        if (!guarded_play(play))
            return;
        // As with TCP, a retry overwrites this stamp, so on_http_open_end times the latest
        // attempt.
        http_start_ms_ = now_ms();
    }
    Event event = create_event(APM_EVENT_HTTP_START, play);
    event["retry_time"] = std::to_string(retry);
    event["url_type"] = get_url_type_name(static_cast<URLType>(play.url_type));
    push_event(std::move(event));
}

void ZPlayerAPM::on_http_open_end(int retry, int http_code, int error) {
    Play play;
    int64_t elapsed = 0;
    {
        std::lock_guard<std::mutex> lock(play_mutex_);
        if (!guarded_play(play))
            return;
        elapsed = now_ms() - http_start_ms_;
    }
    Event event = create_event(APM_EVENT_HTTP_END, play);
    event["retry_time"] = std::to_string(retry);
    event["url_type"] = get_url_type_name(static_cast<URLType>(play.url_type));
    event["error"] = std::to_string(error);
    event["http_code"] = std::to_string(http_code);
    event["elapsed_time"] = std::to_string(elapsed);
    push_event(std::move(event));
}

// A resume that does not restart leaves the play start time alone. A restarting one moves it,
// which also shortens the elapsed time in the play end events.
void ZPlayerAPM::on_resume_render(bool restart) {
    if (!restart)
        return;
    std::lock_guard<std::mutex> lock(play_mutex_);
    // The first-frame time then counts from this resume.
    if (check_media_selected_media_element())
        play_start_ms_ = now_ms();
}

}  // namespace ZMedia
