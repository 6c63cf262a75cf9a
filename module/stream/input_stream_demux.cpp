// InputStream: the demux thread, its markers, parking and the controls around it.
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <functional>

#include "common/cache/i_wrapper_multi_queue_sendable.h"
#include "common/log/base_log.h"
#include "common/model/packet_wrapper.h"
#include "common/model/stream_element.h"
#include "common/notify/notify_listener_collection.h"
#include "module/stream/input_stream.h"

namespace ZMedia {

namespace {

// A full pool is waited for with the queue lock held, so only briefly, then
// without it; each is one wait (one wake-up), not a poll.
constexpr unsigned ACQUIRE_WAIT_MS = 20;
constexpr int FULL_POOL_BACKOFF_MS = 100;
// Errors in a row before the loop starts to back off, and the longest pause.
constexpr int ERRORS_BEFORE_BACKOFF = 3;
constexpr int MAX_ERROR_BACKOFF_MS = 100;

int64_t monotonic_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

bool InputStream::start() {
    // Stopped once, an input stays stopped.
    if (runner_.stop_requested())
        return false;
    return runner_.start();
}

bool InputStream::stop() {
    // The first stop counts, started or not: it also ends an open in progress.
    bool first = !runner_.stop_requested();
    runner_.stop();
    return first;
}

bool InputStream::pause() {
    runner_.pause();
    return true;
}

bool InputStream::resume() {
    runner_.resume();
    return true;
}

void InputStream::raise_serial(int serial) {
    // Without the format mutex: a live read holds it while it waits for the
    // network, and another input's reconnect must not wait for that. The read
    // in flight keeps the serial it started with, as it would had it ended first.
    int current = serial_.load();
    while (serial > current && !serial_.compare_exchange_weak(current, serial)) {
    }
}

bool InputStream::seek(long position, bool no_pre_read, int serial, long &actual_position) {
    BaseLog *log = log_.load();
    ZLOG(log, LOG_LEVEL_INFO, "seek start");
    {
        std::lock_guard<std::mutex> lock(format_mutex_);
        if (!format_) {
            ZLOG(log, LOG_LEVEL_ERROR, "seek without an open input");
            return false;
        }
        AVFormatContext *context = format_->get();
        int64_t start = context->start_time == AV_NOPTS_VALUE ? 0 : context->start_time;
        int64_t target = start + int64_t(position) * 1000;
        ZLOG(log, LOG_LEVEL_DEBUG, "seek timestamp=%ld start_timestamp=%" PRId64 " target_timestamp=%" PRId64,
             position, start, target);
        int result = avformat_seek_file(context, -1, INT64_MIN, target, INT64_MAX, AVSEEK_FLAG_BACKWARD);
        actual_position = std::lround(target / 1000.0);
        if (result < 0) {
            ZLOG(log, LOG_LEVEL_ERROR, "seek error ret = %d", result);
            return false;
        }
        serial_.store(serial);
        at_end_.store(false);
        continuity_.reset();
        // A packet read ahead by an earlier seek belongs to the old position.
        av_packet_free(&pre_read_packet_);
        pre_read_result_ = -1;
        if (!no_pre_read) {
            pre_read_packet_ = av_packet_alloc();
            pre_read_result_ = pre_read_packet_ ? av_read_frame(context, pre_read_packet_) : AVERROR(ENOMEM);
            if (pre_read_result_ == 0) {
                const AVPacket *packet = pre_read_packet_;
                long first = PacketWrapper::to_position_ms(
                    packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts,
                    context->streams[packet->stream_index]->time_base);
                if (first != -1)
                    actual_position = first;
            }
        }
    }
    // A demux task parked at the end reads again; one whose end-of-stream
    // read was under way stays reading.
    runner_.wake();
    ZLOG(log, LOG_LEVEL_INFO, "seek end");
    return true;
}

bool InputStream::send_start_markers() {
    had_data_.clear();
    read_failures_.succeed(monotonic_us());
    return pending_mode_.load() ||
           send_markers(WRAPPER_FLAG_START, serial_.load(), [](int) { return true; },
                        [&](int index) { had_data_[index] = false; });
}

bool InputStream::unpack_packet_pass() {
    int result;
    int read_serial;
    {
        {
            std::lock_guard<std::mutex> lock(format_mutex_);
            read_serial = serial_.load();
            if (pre_read_packet_) {
                av_packet_move_ref(packet_, pre_read_packet_);
                av_packet_free(&pre_read_packet_);
                result = pre_read_result_;
                pre_read_result_ = -1;
            } else {
                result = av_read_frame(format_->get(), packet_);
            }
        }
    }
    if (result != 0) {
        av_packet_unref(packet_);
        // An interrupted read after stop is no error to report.
        if (runner_.stop_requested())
            return false;
        return result == AVERROR_EOF && !is_live_ ? handle_end_of_stream(read_serial)
                                                  : handle_read_error(result, read_serial);
    }
    consecutive_errors_ = 0;
    read_failures_.succeed(monotonic_us());
    return send_packet(read_serial);
}

PacketWrapper *InputStream::acquire_wrapper(std::unique_lock<std::mutex> &queue_lock, int stream_index,
                                            IWrapperMultiQueueSendable<PacketWrapper> *&queue) {
    for (;;) {
        if (PacketWrapper *wrapper = queue->acquire(ACQUIRE_WAIT_MS, runner_.stop_flag()))
            return wrapper;
        if (runner_.stop_requested())
            return nullptr;
        queue_lock.unlock();
        bool running = sleep_unless_stopped(FULL_POOL_BACKOFF_MS);
        queue_lock.lock();
        if (!running)
            return nullptr;
        auto found = queues_by_index_.find(stream_index);
        if (found == queues_by_index_.end())
            return nullptr;
        queue = found->second;
    }
}

bool InputStream::send_markers(JointWrapperFlag flag, int serial, const std::function<bool(int)> &wants,
                               const std::function<void(int)> &sent) {
    std::unique_lock<std::mutex> lock(queue_mutex_);
    std::vector<int> indexes;
    for (auto &entry : queues_by_index_)
        indexes.push_back(entry.first);
    for (int index : indexes) {
        auto found = queues_by_index_.find(index);
        if (found == queues_by_index_.end() || !wants(index))
            continue;
        IWrapperMultiQueueSendable<PacketWrapper> *queue = found->second;
        PacketWrapper *wrapper = acquire_wrapper(lock, index, queue);
        if (!wrapper) {
            if (runner_.stop_requested())
                return false;
            continue;
        }
        // An end marker keeps the stream's rotation for whoever shows its last picture.
        float rotation = flag == WRAPPER_FLAG_END ? kept_streams_[index].rotation : 0;
        wrapper->reset(serial, quality_serial_, element_->get_quality(), flag, 0, nullptr, nullptr, 0,
                       nullptr, rotation);
        queue->send(wrapper);
        sent(index);
    }
    return true;
}

void InputStream::apply_packet_side_data(int stream_index) {
    size_t size = 0;
    if (const uint8_t *matrix = av_packet_get_side_data(packet_, AV_PKT_DATA_DISPLAYMATRIX, &size);
        matrix && size >= 9 * sizeof(int32_t))
        kept_streams_[stream_index].rotation = get_rotation(reinterpret_cast<const int32_t *>(matrix));
    if (const uint8_t *extradata = av_packet_get_side_data(packet_, AV_PKT_DATA_NEW_EXTRADATA, &size);
        extradata && size > 0) {
        ZLOG(log_.load(), LOG_LEVEL_DEBUG, "have new extra data");
        AVCodecParameters *parameters = format_->get()->streams[stream_index]->codecpar;
        auto *copy = static_cast<uint8_t *>(av_mallocz(size + AV_INPUT_BUFFER_PADDING_SIZE));
        if (!copy)
            return;
        memcpy(copy, extradata, size);
        av_freep(&parameters->extradata);
        parameters->extradata = copy;
        parameters->extradata_size = static_cast<int>(size);
    }
}

bool InputStream::send_packet(int read_serial) {
    int index = packet_->stream_index;
    std::unique_lock<std::mutex> lock(queue_mutex_);
    auto found = queues_by_index_.find(index);
    if (found == queues_by_index_.end()) {
        av_packet_unref(packet_);
        return true;
    }
    IWrapperMultiQueueSendable<PacketWrapper> *queue = found->second;
    PacketWrapper *wrapper = acquire_wrapper(lock, index, queue);
    if (!wrapper) {
        av_packet_unref(packet_);
        return !runner_.stop_requested();
    }
    had_data_[index] = true;
    bool corrupt = packet_->flags & AV_PKT_FLAG_CORRUPT;
    bool key = packet_->flags & AV_PKT_FLAG_KEY;
    {
        // A seek's read on another thread may add streams, moving the stream list, or
        // replace a stream's parameters.
        std::lock_guard<std::mutex> format_lock(format_mutex_);
        apply_packet_side_data(index);
        AVFormatContext *context = format_->get();
        AVStream *stream = context->streams[index];
        if (context->iformat->flags & AVFMT_TS_DISCONT)
            continuity_.apply(index, packet_, stream->time_base);
        const KeptStream &kept = kept_streams_[index];
        wrapper->reset(read_serial, quality_serial_, element_->get_quality(), WRAPPER_FLAG_DATA,
                       kept.frame_rate, packet_, &stream->time_base, context->start_time,
                       stream->codecpar, kept.rotation);
    }
    // Read before the send: from then on readers may hand the wrapper back.
    int64_t position = wrapper->position();
    int64_t bytes = wrapper->bytes();
    if (corrupt)
        ZLOG(log_.load(), LOG_LEVEL_INFO, "cactch a corrupt packet");
    last_position_ = position;
    if (key)
        last_key_position_ = position;
    queue->send(wrapper);
    notify_input_cahce_size_increase(queue, index, bytes, read_serial);
    if (pending_mode_.load() && queue->node_size() >= queue->max_node_size() / 4)
        runner_.pause();
    return check_switch_position();
}

bool InputStream::send_end_markers(int serial) {
    // A stream that never had data gets a report instead of a marker.
    auto had_any = [&](int index) {
        if (!had_data_[index])
            notify_end_packet_without_normal(index);
        return had_data_[index];
    };
    return send_markers(WRAPPER_FLAG_END, serial, had_any, [&](int index) { notify_input_cahce_end(index, serial); });
}

bool InputStream::handle_end_of_stream(int read_serial) {
    ZLOG(log_.load(), LOG_LEVEL_INFO, "unpack_packet_loop read stream end last pos=%" PRId64,
         last_position_);
    if (!send_end_markers(read_serial))
        return false;
    at_end_.store(true);
    drop_unreachable_switch();
    // Park until a seek; a seek that came in since this read began keeps the task reading.
    runner_.park();
    return true;
}

bool InputStream::handle_read_error(int error, int read_serial) {
    ++consecutive_errors_;
    if (error == AVERROR_INVALIDDATA) {
        check_notify_input_error(error, "unpack_packet_loop read invalid data");
    } else {
        check_notify_input_error(error, "unpack_packet_loop io error");
        if (reconnect_enabled_) {
            consecutive_errors_ = 0;
            return reconnect();
        }
    }
    if (!read_failures_.fail(error, monotonic_us())) {
        // Retrying for ever would look like a stall that never ends: the
        // streams end here and the player hears that the input failed.
        ZLOG(log_.load(), LOG_LEVEL_ERROR, "unpack_packet_loop the input cannot be read error=%d reads=%d", error,
             read_failures_.same_errors());
        send_end_markers(read_serial);
        notify_element(NOTIFY_STREAM_OPEN_ERROR, 2, element_->get_url().c_str(), error);
        return false;
    }
    // A source that keeps failing must not spin the thread.
    if (consecutive_errors_ >= ERRORS_BEFORE_BACKOFF)
        return sleep_unless_stopped(
            std::min(MAX_ERROR_BACKOFF_MS, 10 * (consecutive_errors_ - ERRORS_BEFORE_BACKOFF + 1)));
    return true;
}

void InputStream::check_notify_input_error(int error, const char *what) {
    if (!error_reports_.due(monotonic_us()))
        return;
    ZLOG(log_.load(), LOG_LEVEL_ERROR, "%s error=%d (%d more since the last report)", what, error,
         error_reports_.take_held_back());
    notify_element(NOTIFY_STREAM_READ_ERROR, 1, error);
}

void InputStream::notify_input_cahce_size_increase(IWrapperMultiQueueSendable<PacketWrapper> *queue,
                                                   int stream_index, int64_t bytes, int serial) {
    notify_stream(stream_index, NOTIFY_INPUT_CACHE_INCREASE, 7, queue->node_size(), bytes,
                  int64_t(queue->start_position()), int64_t(queue->end_position()),
                  int(WRAPPER_FLAG_DATA), serial, quality_serial_);
}

void InputStream::notify_input_cahce_end(int stream_index, int serial) {
    notify_stream(stream_index, NOTIFY_INPUT_CACHE_INCREASE, 7, 0, int64_t(0), int64_t(0), int64_t(0),
                  int(WRAPPER_FLAG_END), serial, quality_serial_);
}

void InputStream::notify_end_packet_without_normal(int stream_index) {
    notify_stream(stream_index, NOTIFY_STREAM_END_WITHOUT_PACKET, 0);
}

}  // namespace ZMedia
