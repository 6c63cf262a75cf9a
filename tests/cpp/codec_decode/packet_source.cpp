#include "packet_source.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace ZMedia::test {

namespace {

constexpr unsigned kWaitMs = 5;

struct InputCloser {
    void operator()(AVFormatContext *input) const { avformat_close_input(&input); }
};
using Input = std::unique_ptr<AVFormatContext, InputCloser>;

Input open_input(const std::string &file) {
    AVFormatContext *input = nullptr;
    if (avformat_open_input(&input, file.c_str(), nullptr, nullptr) < 0)
        return nullptr;
    Input owned(input);
    if (avformat_find_stream_info(input, nullptr) < 0)
        return nullptr;
    return owned;
}

bool kept(AVMediaType type) {
    return type == AVMEDIA_TYPE_VIDEO || type == AVMEDIA_TYPE_AUDIO;
}

}  // namespace

PacketSource::PacketSource(BaseLog *log, std::vector<std::string> files, int packet_capacity, bool send_data)
    : files_(std::move(files)), send_data_(send_data),
      element_(ZAUDIO_AND_VIDEO, 0, files_.front(), "test", true, "", "", VIDEO_RENDER_TYPE_PLAIN,
               StreamElement::URL_METHOD_DEFAULT, log) {
    Input input = open_input(files_.front());
    if (!input)
        return;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        AVStream *stream = input->streams[i];
        AVMediaType type = stream->codecpar->codec_type;
        if (!kept(type) || queues_.count(type))
            continue;
        auto info = std::make_unique<SubInputStreamInfo>(log);
        info->reset(stream, &element_);
        queues_[type] = {info.get(),
                         std::make_unique<WrapperMultiQueue<PacketWrapper>>(log, info.get(), nullptr, packet_capacity)};
        infos_.push_back(std::move(info));
    }
}

PacketSource::~PacketSource() {
    stop();
    for (AVPacket *packet : preloaded_)
        av_packet_free(&packet);
}

bool PacketSource::preload() {
    Input input = open_input(files_.front());
    if (!input)
        return false;
    AVPacket *packet = av_packet_alloc();
    while (av_read_frame(input.get(), packet) >= 0) {
        if (queues_.count(input->streams[packet->stream_index]->codecpar->codec_type))
            preloaded_.push_back(av_packet_clone(packet));
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    preloaded_input_ = {input.release(), [](AVFormatContext *c) { avformat_close_input(&c); }};
    return !preloaded_.empty();
}

WrapperReader<PacketWrapper> *PacketSource::create_packet_queue_reader(JointIndex *key) {
    Queue *queue = queue_for(key);
    if (!queue)
        return nullptr;
    ++readers_out_;
    return queue->queue->create_reader();
}

bool PacketSource::recycle_packet_queue_reader(JointIndex *key, WrapperReader<PacketWrapper> *reader) {
    Queue *queue = queue_for(key);
    if (!queue)
        return false;
    --readers_out_;
    return queue->queue->recycle_reader(reader);
}

PacketSource::Queue *PacketSource::queue_for(JointIndex *key) {
    for (auto &entry : queues_)
        if (entry.second.info->same_stream(*key, true))
            return &entry.second;
    return nullptr;
}

void PacketSource::start() {
    task_ = std::async(std::launch::async, &PacketSource::feed, this);
}

void PacketSource::stop() {
    stopped_ = true;
    cv_.notify_all();
    if (task_.valid())
        task_.get();
}

int PacketSource::seek(long position_ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    seek_done_serial_ = -1;
    seek_request_ = position_ms;
    cv_.wait(lock, [this] { return seek_done_serial_ != -1 || stopped_; });
    return seek_done_serial_;
}

int PacketSource::data_packets(AVMediaType type) {
    std::lock_guard<std::mutex> lock(mutex_);
    return data_packets_[type];
}

int PacketSource::queued(AVMediaType type) {
    auto found = queues_.find(type);
    return found == queues_.end() ? 0 : found->second.queue->node_size();
}

void PacketSource::serve_seek(AVFormatContext *input) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (seek_request_ < 0)
        return;
    av_seek_frame(input, -1, seek_request_ * 1000, AVSEEK_FLAG_BACKWARD);
    seek_request_ = -1;
    seek_done_serial_ = ++serial_;
    cv_.notify_all();
}

PacketWrapper *PacketSource::acquire(Queue &queue) {
    while (!stopped_) {
        if (PacketWrapper *wrapper = queue.queue->acquire(kWaitMs))
            return wrapper;
    }
    return nullptr;
}

bool PacketSource::send(Queue &queue, JointWrapperFlag flag, AVPacket *packet, AVStream *stream,
                        int64_t start_time) {
    PacketWrapper *wrapper = acquire(queue);
    if (!wrapper)
        return false;
    int avg_fps = queue.info->get_avg_fps();
    if (packet)
        wrapper->reset(serial_, quality_serial_, quality_serial_, flag, avg_fps, packet, &stream->time_base, start_time, stream->codecpar, 0);
    else
        wrapper->reset(serial_, 0, 0, flag, 0, nullptr, nullptr, 0, nullptr, 0);
    if (flag == WRAPPER_FLAG_DATA) {
        // Counted before the queue shows it, so a reader that sees the
        // packet queued also sees it counted.
        std::lock_guard<std::mutex> lock(mutex_);
        ++data_packets_[queue.info->get_media_type()];
    }
    queue.queue->send(wrapper);
    return true;
}

void PacketSource::feed_preloaded() {
    AVFormatContext *input = preloaded_input_.get();
    // The wrapper takes over a reference of its own; the preloaded one stays.
    AVPacket *reference = av_packet_alloc();
    for (AVPacket *packet : preloaded_) {
        AVStream *stream = input->streams[packet->stream_index];
        av_packet_ref(reference, packet);
        bool sent = send(queues_.at(stream->codecpar->codec_type), WRAPPER_FLAG_DATA, reference, stream,
                         input->start_time);
        av_packet_unref(reference);
        if (!sent)
            break;
    }
    av_packet_free(&reference);
    send_markers(WRAPPER_FLAG_END);
}

void PacketSource::feed() {
    if (!send_markers(WRAPPER_FLAG_START))
        return;
    if (preloaded_input_) {
        feed_preloaded();
        return;
    }
    AVPacket *packet = av_packet_alloc();
    for (size_t i = 0; i < files_.size(); ++i) {
        if (!send_data_)
            break;
        quality_serial_ = static_cast<int>(i);
        Input input = open_input(files_[i]);
        if (!input || !read_to_end(input.get(), packet))
            break;
    }
    bool more = send_markers(WRAPPER_FLAG_END);
    // A seek after the end reads the last file again from the new position,
    // as an input does after its end; without data it is only answered.
    while (more && !stopped_) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            cv_.wait_for(lock, std::chrono::milliseconds(kWaitMs));
            if (seek_request_ < 0)
                continue;
            if (!send_data_) {
                seek_request_ = -1;
                seek_done_serial_ = serial_;
                cv_.notify_all();
                continue;
            }
        }
        Input input = open_input(files_.back());
        more = input && read_to_end(input.get(), packet) && send_markers(WRAPPER_FLAG_END);
    }
    av_packet_free(&packet);
}

bool PacketSource::read_to_end(AVFormatContext *input, AVPacket *packet) {
    while (!stopped_) {
        serve_seek(input);
        if (av_read_frame(input, packet) < 0)
            return true;
        AVStream *stream = input->streams[packet->stream_index];
        auto found = queues_.find(stream->codecpar->codec_type);
        if (found == queues_.end()) {
            av_packet_unref(packet);
            continue;
        }
        bool sent = send(found->second, WRAPPER_FLAG_DATA, packet, stream, input->start_time);
        av_packet_unref(packet);
        if (!sent)
            return false;
    }
    return false;
}

bool PacketSource::send_markers(JointWrapperFlag flag) {
    for (auto &entry : queues_)
        if (!send(entry.second, flag, nullptr, nullptr, 0))
            return false;
    return true;
}

}  // namespace ZMedia::test
