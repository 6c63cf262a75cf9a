// InputStream: reconnecting a live input by reopening it.
#include <deque>

#include "common/log/base_log.h"
#include "module/stream/input_stream.h"

namespace ZMedia {

namespace {

constexpr int RECONNECT_PAUSE_MS = 1000;

}  // namespace

bool InputStream::reconnect() {
    BaseLog *log = log_.load();
    const char *url = element_->get_url().c_str();
    for (int retry = 0;; ++retry) {
        ZLOG(log, LOG_LEVEL_DEBUG, "try reopen input stream");
        if (!sleep_unless_stopped(RECONNECT_PAUSE_MS))
            return false;
        notify_element(NOTIFY_STREAM_RECONNECT_START, 2, url, retry);
        int result = reopen();
        if (runner_.stop_requested())
            return false;
        int serial = -1;
        if (result == 0 && reopen_listener_) {
            serial = reopen_listener_->on_stream_reopen(true);
            raise_serial(serial);
        }
        notify_element(NOTIFY_STREAM_RECONNECT_END, 4, url, result, retry, serial);
        if (result == 0)
            break;
    }
    ZLOG(log, LOG_LEVEL_DEBUG, " reopen successful");
    return true;
}

int InputStream::reopen() {
    // Taken out under the format mutex, so a seek on another thread finds either
    // a whole context or none.
    std::unique_ptr<FormatInput> old;
    {
        std::lock_guard<std::mutex> lock(format_mutex_);
        old = std::move(format_);
        av_packet_free(&pre_read_packet_);
        pre_read_result_ = -1;
    }
    old.reset();
    int result = 0;
    std::unique_ptr<FormatInput> fresh = open_internal(nullptr, result);
    if (!fresh)
        return result;
    remap_queues(fresh->get());
    std::lock_guard<std::mutex> lock(format_mutex_);
    format_ = std::move(fresh);
    continuity_.reset();
    describe_streams();
    return 0;
}

void InputStream::remap_queues(AVFormatContext *context) {
    std::lock_guard<std::mutex> lock(queue_mutex_);
    // The queues of each media type, in the order of the streams they were registered for.
    std::map<AVMediaType, std::deque<IWrapperMultiQueueSendable<PacketWrapper> *>> unmapped;
    for (auto &[index, registered] : registered_queues_)
        unmapped[registered.first].push_back(registered.second);
    queues_by_index_.clear();
    // The n-th kept stream of a type takes the n-th queue of that type, whatever its
    // index now; types the input did not have before get no queue, so their packets
    // are dropped.
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        if (choose_stream(context->streams[i]) != STREAM_KEPT)
            continue;
        auto &queues = unmapped[context->streams[i]->codecpar->codec_type];
        if (queues.empty())
            continue;
        queues_by_index_[static_cast<int>(i)] = queues.front();
        queues.pop_front();
    }
}

}  // namespace ZMedia
