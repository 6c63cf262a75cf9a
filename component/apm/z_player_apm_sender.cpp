// The event queue and the sender thread of ZPlayerAPM.
#include "component/apm/apm_report_poster.h"
#include "component/apm/z_player_apm.h"
#include "common/log/base_log.h"

namespace ZMedia {

namespace {
const std::vector<std::string> REPORT_HEADERS{"Content-Type: application/json", "x-log-apiversion:0.6.0",
                                               "x-log-bodyrawsize:1234"};
}  // namespace

// Takes the event by value so that it can be moved into the queue. This is the one place where
// hooks are cut off when reporting is off.
void ZPlayerAPM::push_event(Event event) {
    if (!reporting())
        return;
    bool warn = false;
    {
        std::lock_guard<std::mutex> lock(queue_mutex_);
        // A limit of 0 means no limit. With a limit of 1000 and 1000 events queued, the oldest
        // goes and the size stays 1000.
        if (queue_limit_ > 0 && queue_.size() >= queue_limit_) {
            queue_.pop_front();
            warn = !drop_warned_;
            drop_warned_ = true;
        }
        queue_.push_back(std::move(event));
    }
    // Logged outside the lock, and once per overflow period: merge_events clears the flag.
    if (warn)
        ZLOG(log_, LOG_LEVEL_WARNING, "ZPlayerAPM queue full: oldest events dropped");
}

// Moves the queue into one object of the form {"__logs__": [...]}, oldest event first, or returns
// null when nothing is queued.
std::unique_ptr<ZPlayerAPM::Event> ZPlayerAPM::merge_events() {
    std::lock_guard<std::mutex> lock(queue_mutex_);
    drop_warned_ = false;
    if (queue_.empty())
        return nullptr;
    auto batch = std::make_unique<Event>(Event::object());
    Event &logs = (*batch)["__logs__"] = Event::array();
    for (Event &event : queue_)
        logs.push_back(std::move(event));
    queue_.clear();
    return batch;
}

void ZPlayerAPM::clear_event_queue() {
    std::lock_guard<std::mutex> lock(queue_mutex_);
    queue_.clear();
}

int ZPlayerAPM::send_event(const Event *batch) {
    if (!batch)
        return SEND_NOTHING;
    std::string body;
    try {
        // Text that is not UTF-8 (a local path, a raw URL) becomes U+FFFD
        // rather than costing the whole batch.
        body = batch->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const nlohmann::json::exception &) {
        // Not a SEND_FAILED, so send_batch lets the batch go; dumping it again would fail the same
        // way.
        return SEND_UNSERIALISABLE;
    }
    ZLOG(log_, LOG_LEVEL_DEBUG, "send event start ");
    const bool sent = ApmReportPoster(remote_address_, ca_file_, REPORT_HEADERS).post(body, log_);
    ZLOG(log_, LOG_LEVEL_DEBUG, "send event end ");
    return sent ? SEND_OK : SEND_FAILED;
}

void ZPlayerAPM::start_sender() {
    if (reporting() && !sender_.is_started())
        sender_.start();
}

// A null batch yields SEND_NOTHING and holds nothing.
void ZPlayerAPM::send_batch(std::unique_ptr<Event> batch) {
    if (send_event(batch.get()) == SEND_FAILED)
        held_ = std::move(batch);
}

// With the default tick of 100 ms, a new batch is due after about 30 seconds (300 ticks) and a
// held one is retried about every 5 seconds (50 ticks).
bool ZPlayerAPM::send_event_pass() {
    if (!held_ && ticks_ >= TICKS_PER_BATCH) {
        ticks_ = 0;
        send_batch(merge_events());
    } else if (held_ && retries_ >= TICKS_PER_RETRY) {
        // Newer events wait in the queue until the held batch is through.
        retries_ = 0;
        // The move empties held_ first; send_batch fills it again if the post fails.
        send_batch(std::move(held_));
    } else if (sender_.sleep_for(std::chrono::milliseconds(tick_ms_))) {
        ++(held_ ? retries_ : ticks_);
    }
    return true;
}

void ZPlayerAPM::send_event_loop_end() {
    send_batch(held_ ? std::move(held_) : merge_events());
    // One attempt is made here, so a batch that failed again is dropped rather than left for a
    // later start.
    held_.reset();
    ZLOG(log_, LOG_LEVEL_INFO, "ZPlayerAPM::send_event_loop thread over");
}

}  // namespace ZMedia
