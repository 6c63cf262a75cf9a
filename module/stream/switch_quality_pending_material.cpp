/*
 * Opens a second input beside the playing one, lets it fill queues of its own, then hands their
 * contents and the input itself over to the live side. start() opens, seeks, pairs the new streams
 * with live queues and only then starts reading; on_notify() records the first position each
 * pending queue reports; apply() can wait for these before it splices. After a successful apply()
 * input_ is empty, so stop() and the destructor leave the spliced input alone.
 */
#include "module/stream/switch_quality_pending_material.h"

#include <algorithm>
#include <chrono>
#include <list>

#include "common/cache/find_wrapper_multi_queue.h"
#include "common/log/base_log.h"
#include "common/model/stream_element.h"

namespace ZMedia {

namespace {

// Pending queues pause the new input once a quarter full.
constexpr int PENDING_QUEUE_CAPACITY = 60;
constexpr auto FIRST_PACKET_WAIT = std::chrono::seconds(1);

}  // namespace

SwitchQualityPendingMaterial::SwitchQualityPendingMaterial(BaseLog *log) : Logable(log) {}

SwitchQualityPendingMaterial::~SwitchQualityPendingMaterial() { stop(); }

bool SwitchQualityPendingMaterial::start(const Request &request, const LiveQueues &live_queues) {
    user_type_ = request.user_type;
    url_type_ = request.url_type;
    quality_ = request.quality;
    switch_position_ = request.switch_position;
    quality_serial_ = request.quality_serial;
    // The material is both the collection the input reports to and a listener in it, so the
    // input's notifications come back to on_notify().
    add_notify_listener(this);

    input_ = std::make_unique<InputStream>(request.serial, this, request.switch_listener, request.reopen_listener,
                                           request.quality_serial, log_);
    input_->set_ca_file(request.ca_file);
    std::list<SubInputStreamInfo *> infos;
    long duration = 0;
    bool opened = input_->open(request.element, infos, request.open_attempts, &duration, request.is_live,
                               request.interrupt_callback, nullptr, true);
    // The infos come as raw pointers; owning them before the result is looked at frees them on the
    // failure path as well.
    std::vector<std::unique_ptr<SubInputStreamInfo>> owned;
    for (SubInputStreamInfo *info : infos)
        owned.emplace_back(info);
    if (!opened) {
        ZLOG(log_, LOG_LEVEL_ERROR, "open failed result=%d", 0);
        stop();
        return false;
    }
    if (switch_position_ != -1) {
        long actual = 0;
        input_->seek(switch_position_, false, request.serial, actual);
    }
    for (auto &info : owned) {
        WrapperMultiQueue<PacketWrapper> *live = find_wrapper_multi_queue(live_queues, info.get());
        if (!live) {
            ZLOG(log_, LOG_LEVEL_ERROR, "can't find wrapper multi queue switch quality");
            unmatched_infos_.push_back(std::move(info));
            continue;
        }
        auto pending = std::make_unique<Pending>();
        pending->queue = std::make_unique<WrapperMultiQueue<PacketWrapper>>(log_, info.get(), live,
                                                                           PENDING_QUEUE_CAPACITY);
        pending->live = live;
        input_->set_wrapper_multi_queue(info->get_media_type(), info->get_stream_index(), pending->queue.get());
        pending->info = std::move(info);
        pending_.push_back(std::move(pending));
    }
    // Last, since on_notify() walks pending_ without a lock: the list must be complete before the
    // input sends packets.
    input_->start();
    return true;
}

bool SwitchQualityPendingMaterial::stop() {
    // The input goes first: it holds raw pointers to the pending queues freed below.
    if (input_) {
        input_->stop();
        input_->close();
        input_.reset();
    }
    pending_.clear();
    unmatched_infos_.clear();
    return true;
}

void SwitchQualityPendingMaterial::on_notify(const std::string &, URLType, int, int, int stream_index,
                                             AVMediaType media_type, NotifyType code, int argc,
                                             const NotifyArgs &args) {
    if (code != NOTIFY_INPUT_CACHE_INCREASE || argc < 5 || args.get_int(4) != WRAPPER_FLAG_DATA)
        return;
    for (auto &pending : pending_) {
        if (pending->info->get_stream_index() != stream_index || pending->info->get_media_type() != media_type)
            continue;
        int64_t expected = -1;
        // Only the change from -1 succeeds: after reports of 4000 and 4040 the position stays
        // 4000. The notify comes under the mutex, so a waiter that has just seen -1 is already
        // waiting and gets woken.
        if (pending->first_position.compare_exchange_strong(expected, args.get_int64(2))) {
            std::lock_guard<std::mutex> lock(first_mutex_);
            first_known_.notify_all();
        }
    }
}

bool SwitchQualityPendingMaterial::wait_first_positions() {
    std::unique_lock<std::mutex> lock(first_mutex_);
    return first_known_.wait_for(lock, FIRST_PACKET_WAIT, [this] {
        // With no pending queues this holds at once.
        return std::all_of(pending_.begin(), pending_.end(),
                           [](const auto &pending) { return pending->first_position.load() != -1; });
    });
}

int64_t SwitchQualityPendingMaterial::latest_first_position() const {
    // First positions 12000 and 12040 give 12040, the earliest point that no queue starts after;
    // an unknown -1 loses to a known one.
    int64_t latest = -1;
    for (const auto &pending : pending_)
        latest = std::max(latest, pending->first_position.load());
    return latest;
}

int64_t SwitchQualityPendingMaterial::apply(std::unique_ptr<InputStream> &slot, std::unique_ptr<InputStream> &replaced,
                                            NotifyListenerCollection *listeners, bool wait) {
    if (!input_ || (wait && !wait_first_positions()))
        return -1;
    // Taken before the splice: from then on the live queues' statistics count.
    int64_t first = latest_first_position();
    // The old input is handed out, not destroyed here, so the caller decides when it goes.
    replaced = std::move(slot);
    slot = std::move(input_);
    std::vector<QualitySplice> splices;
    // The composite's infos stay as they are: decode threads read them without
    // a lock. The decoders follow the new stream by its packets' parameters.
    for (auto &pending : pending_) {
        splices.push_back({pending->info->get_stream_index(), pending->info->get_media_type(), pending->queue.get(),
                           pending->live});
    }
    // Moves the pre-buffered packets and points the input at the live queues and listeners; only
    // after that may the pending queues be freed.
    slot->on_finish_quality_switch(splices, listeners);
    pending_.clear();
    unmatched_infos_.clear();
    return first;
}

}  // namespace ZMedia
