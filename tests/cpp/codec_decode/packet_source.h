#pragma once

#include <atomic>
#include <condition_variable>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/cache/wrapper_multi_queue.h"
#include "common/model/packet_wrapper.h"
#include "common/model/stream_element.h"
#include "common/model/sub_input_stream_info.h"
#include "module/stream/input_stream_composite_operation.h"

struct AVFormatContext;
struct AVPacket;

namespace ZMedia::test {

// Demuxes files one after the other into one packet queue per media type,
// as an input would: a start marker, every packet with its stream's codec
// parameters and the current serial, an end marker after the last file.
// The streams are those of the first file. A seek after the end reads the
// last file again from there. The packets of the n-th file carry quality
// serial and quality n, as those of the input a quality switch opens.
class PacketSource : public IInputStreamCompositeOperation {
public:
    // Without data only the two markers are sent.
    PacketSource(BaseLog *log, std::vector<std::string> files, int packet_capacity, bool send_data = true);
    ~PacketSource() override;

    int get_sub_input_stream_count() override { return static_cast<int>(infos_.size()); }
    SubInputStreamInfo *get_sub_input_stream_info(int index) override { return infos_[index].get(); }
    WrapperReader<PacketWrapper> *create_packet_queue_reader(JointIndex *key) override;
    bool recycle_packet_queue_reader(JointIndex *key, WrapperReader<PacketWrapper> *reader) override;

    bool opened() const { return !infos_.empty(); }
    // Reads every packet of the first file into memory now, so that start()
    // sends them with no demuxing on the way; no seeks then. False when the
    // file cannot be read.
    bool preload();
    void start();
    void stop();
    // Seeks the file being read (to the key frame at or before the
    // position) and raises the serial; the new serial.
    int seek(long position_ms);
    // Data packets sent so far of one media type.
    int data_packets(AVMediaType type);
    // Packets waiting in the queue of a media type.
    int queued(AVMediaType type);
    int readers_out() const { return readers_out_; }

private:
    struct Queue {
        SubInputStreamInfo *info;
        std::unique_ptr<WrapperMultiQueue<PacketWrapper>> queue;
    };

    void feed();
    void feed_preloaded();
    // Sends every packet of the input; false once stopped.
    bool read_to_end(AVFormatContext *input, AVPacket *packet);
    bool send_markers(JointWrapperFlag flag);
    // Null once stopped.
    PacketWrapper *acquire(Queue &queue);
    bool send(Queue &queue, JointWrapperFlag flag, AVPacket *packet, AVStream *stream, int64_t start_time);
    void serve_seek(AVFormatContext *input);
    Queue *queue_for(JointIndex *key);

    std::vector<std::string> files_;
    bool send_data_;
    StreamElement element_;
    std::vector<std::unique_ptr<SubInputStreamInfo>> infos_;
    std::map<AVMediaType, Queue> queues_;
    std::future<void> task_;
    std::atomic<bool> stopped_{false};
    std::atomic<int> serial_{0};
    std::atomic<int> readers_out_{0};
    std::mutex mutex_;
    std::condition_variable cv_;
    long seek_request_ = -1;
    int seek_done_serial_ = -1;
    std::map<AVMediaType, int> data_packets_;
    // Of the file being read; the feeding task's alone.
    int quality_serial_ = 0;
    // Filled by preload(); the input stays open for its streams.
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext *)> preloaded_input_{nullptr, nullptr};
    std::vector<AVPacket *> preloaded_;
};

}  // namespace ZMedia::test
