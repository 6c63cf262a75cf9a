/*
 * Opens one input per selected stream element, gives each kept elementary stream its own packet
 * queue and then drives the inputs as one. Packets go from the inputs' demux threads into the
 * queues, and readers created by stream key take them out. A seek or a raising reconnect stamps
 * the inputs with one new serial under serial_mutex_, which also guards the input list. Open
 * succeeds at most once and comes before start. Where both mutexes are needed, switch_mutex_ is
 * taken first, and threads are stopped without holding serial_mutex_.
 */
#include "module/stream/input_stream_composite.h"

#include <algorithm>
#include <list>

#include "common/cache/debug_normal_cache_factory.h"
#include "common/log/base_log.h"
#include "common/model/media_model.h"
#include "common/model/stream_element.h"
#include "common/model/sub_input_stream_info.h"
#include "common/notify/notify_keys.h"
#include "module/stream/format_options.h"

namespace ZMedia {

std::atomic<int> InputStreamComposite::sGlobalSerial{0};

// fetch_add returns the value before the step: the first composite starts at 0, the second at
// 1000, and its first seek returns 1001.
InputStreamComposite::InputStreamComposite(BaseLog *log)
    : AtomicLogable(log), serial_(sGlobalSerial.fetch_add(GLOBAL_SERIAL_STEP)),
      ca_file_(DEFAULT_CA_FILE) {}

InputStreamComposite::~InputStreamComposite() {
    close();
    // The queues go before the infos that key them (member order).
}

bool InputStreamComposite::open(MediaModel *model, int packet_pool_capacity, int open_attempts,
                                InputStreamOpenInterruptCallback *interrupt_callback) {
    BaseLog *log = log_.load();
    if (opened_ || !inputs_.empty()) {
        ZLOG(log, LOG_LEVEL_ERROR, "composite open refused: opened before");
        return false;
    }
    media_model_ = model;
    bool has_video = false;
    bool has_audio = false;
    int64_t duration = -1;
    for (StreamElement *element : *model->get_stream_elements()) {
        if (!element->is_selected())
            continue;
        auto input = std::make_unique<InputStream>(serial_.load(), this, this,
                                                   model->is_live() ? this : nullptr, 0, log);
        input->set_ca_file(ca_file_);
        std::list<SubInputStreamInfo *> infos;
        long input_duration = 0;
        if (!input->open(element, infos, open_attempts, &input_duration, model->is_live(),
                         interrupt_callback, nullptr, false)) {
            // Until emplace_back below takes them over, the infos are raw pointers owned here.
            for (SubInputStreamInfo *info : infos)
                delete info;
            input.reset();
            ZLOG(log, LOG_LEVEL_ERROR, "open failed result=%d", 0);
            // Nothing has started yet: no demux thread can still use what goes here.
            delete_inputs();
            // Same order as destruction: inputs hold raw queue pointers and queues hold raw info
            // pointers, so each goes before what it points to.
            queues_.clear();
            sub_infos_.clear();
            return false;
        }
        // The longest input wins: 60000 and 60023 give 60023. Without a selected element it stays
        // -1.
        duration = std::max<int64_t>(duration, input_duration);
        for (SubInputStreamInfo *info : infos) {
            // Info and queue are appended as a pair, so the same index fits both lists; find_queue
            // relies on it.
            sub_infos_.emplace_back(info);
            auto queue = std::make_unique<WrapperMultiQueue<PacketWrapper>>(
                log, info, nullptr, packet_pool_capacity, new DebugNormalCacheFactory<PacketWrapper>(log));
            input->set_wrapper_multi_queue(info->get_media_type(), info->get_stream_index(), queue.get());
            queues_.push_back(std::move(queue));
            has_video |= info->get_media_type() == AVMEDIA_TYPE_VIDEO;
            has_audio |= info->get_media_type() == AVMEDIA_TYPE_AUDIO;
        }
        inputs_.push_back(std::move(input));
    }
    // Without video the type is ZAUDIO, even when no stream was kept.
    url_type_ = has_video && has_audio ? ZAUDIO_AND_VIDEO : has_video ? ZVIDEO : ZAUDIO;
    duration_ = duration;
    // Nothing resets this, close included, so a composite cannot be opened a second time.
    opened_ = true;
    notify_listeners(NotifyKeys::opened(), NOTIFY_STREAM_OPENED, 1, duration_);
    return true;
}

bool InputStreamComposite::start() {
    std::lock_guard<std::mutex> lock(serial_mutex_);
    if (opened_)
        for (auto &input : inputs_)
            input->start();
    return opened_;
}

bool InputStreamComposite::pause() {
    std::lock_guard<std::mutex> lock(serial_mutex_);
    for (auto &input : inputs_)
        input->pause();
    return true;
}

bool InputStreamComposite::resume() {
    std::lock_guard<std::mutex> lock(serial_mutex_);
    for (auto &input : inputs_)
        input->resume();
    return true;
}

int InputStreamComposite::seek(long position, bool no_pre_read, long &actual_position) {
    {
        // Ahead of serial_mutex_ and released before it: applying a switch locks that
        // non-recursive mutex itself.
        std::lock_guard<std::mutex> switch_lock(switch_mutex_);
        apply_pending_switches();
    }
    std::lock_guard<std::mutex> lock(serial_mutex_);
    int serial = serial_.fetch_add(1) + 1;
    // Inputs are in element order, so only those after the video follow it: for a seek to 10000
    // with video starting at 8000, they seek to 8000 and the caller gets 8000.
    for (auto &input : inputs_) {
        long input_actual = position;
        if (!input->seek(position, no_pre_read, serial, input_actual))
            return -1;
        // Later inputs (audio) go to where the video really starts.
        if (!no_pre_read && input->get_url_type() == ZVIDEO)
            position = input_actual;
    }
    // Reached only when each input succeeded; after a failure the earlier value stays.
    seek_position_ = position;
    actual_position = position;
    return serial;
}

int InputStreamComposite::on_stream_reopen(bool raise) {
    std::lock_guard<std::mutex> lock(serial_mutex_);
    if (!raise)
        return serial_.load();
    int serial = serial_.fetch_add(1) + 1;
    // Every input stamps the new serial, or consumers told of it would drop the
    // packets of the inputs that did not reconnect.
    for (auto &input : inputs_)
        input->raise_serial(serial);
    return serial;
}

bool InputStreamComposite::close() {
    // Every demux thread ends before any input goes: a reconnecting one calls back
    // into the composite and walks the inputs.
    // Under the switch mutex: a position callback may be swapping an input.
    std::lock_guard<std::mutex> switch_lock(switch_mutex_);
    // Without serial_mutex_: a reconnecting thread may be waiting for it in on_stream_reopen and
    // could then never end. A position callback waiting for the switch mutex gives up once its
    // input is stopping.
    for (auto &input : inputs_)
        input->stop();
    stop_pending_switches();
    delete_inputs();
    return true;
}

// Takes serial_mutex_ itself, so the caller must not hold it. Retired inputs stay until
// destruction.
void InputStreamComposite::delete_inputs() {
    std::lock_guard<std::mutex> lock(serial_mutex_);
    inputs_.clear();
}

void InputStreamComposite::set_log(BaseLog *log) {
    AtomicLogable::set_log(log);
    std::lock_guard<std::mutex> lock(serial_mutex_);
    for (auto &input : inputs_)
        input->set_log(log);
    for (auto &queue : queues_)
        queue->set_log(log);
    if (media_model_)
        media_model_->set_log(log);
}

int InputStreamComposite::get_sub_input_stream_count() { return static_cast<int>(sub_infos_.size()); }

SubInputStreamInfo *InputStreamComposite::get_sub_input_stream_info(int index) {
    // The index is not checked: it must be from 0 to the count less one.
    return sub_infos_[index].get();
}

WrapperMultiQueue<PacketWrapper> *InputStreamComposite::find_queue(const JointIndex *key) {
    if (!key)
        return nullptr;
    for (size_t i = 0; i < sub_infos_.size(); ++i) {
        if (sub_infos_[i]->same_stream(*key))
            return queues_[i].get();
    }
    return nullptr;
}

WrapperReader<PacketWrapper> *InputStreamComposite::create_packet_queue_reader(JointIndex *key) {
    WrapperMultiQueue<PacketWrapper> *queue = find_queue(key);
    return queue ? queue->create_reader() : nullptr;
}

// The key must be the one the reader was created with, as it picks the queue; an unknown or null
// key gives false.
bool InputStreamComposite::recycle_packet_queue_reader(JointIndex *key,
                                                       WrapperReader<PacketWrapper> *reader) {
    WrapperMultiQueue<PacketWrapper> *queue = find_queue(key);
    return queue && queue->recycle_reader(reader);
}

}  // namespace ZMedia
