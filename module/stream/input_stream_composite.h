#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/cache/wrapper_multi_queue.h"
#include "common/log/atomic_logable.h"
#include "common/model/packet_wrapper.h"
#include "common/notify/notify_listener_collection.h"
#include "module/stream/input_stream.h"
#include "module/stream/input_stream_composite_operation.h"
#include "module/stream/input_stream_listeners.h"

namespace ZMedia {

class MediaModel;
class SubInputStreamInfo;

// All inputs of one media model: one input per selected stream element and one
// packet queue per kept elementary stream. Opens, starts, seeks and closes them
// together, owns the serials of the input side and forwards every notification
// of its inputs to its own listeners.
class InputStreamComposite : public IInputStreamCompositeOperation,
                             public NotifyListenerCollection,
                             public ISwitchQualityPositionReachedListener,
                             public AtomicLogable,
                             public IInputStreamReopenListener {
public:
    // Each composite reserves this many serials of its own.
    static constexpr int GLOBAL_SERIAL_STEP = 1000;

    explicit InputStreamComposite(BaseLog *log);
    ~InputStreamComposite() override;

    InputStreamComposite(const InputStreamComposite &) = delete;
    InputStreamComposite &operator=(const InputStreamComposite &) = delete;

    // Blocking; all or nothing: a failed input leaves no input, queue or thread behind.
    bool open(MediaModel *model, int packet_pool_capacity, int open_attempts,
              InputStreamOpenInterruptCallback *interrupt_callback);
    bool start();
    bool pause();
    bool resume();
    // The new serial, or -1 when an input failed to seek.
    int seek(long position, bool no_pre_read, long &actual_position);
    // Stops every demux thread, then closes and deletes the inputs; queues stay.
    bool close();

    int get_serial() const { return serial_.load(); }
    long get_duration() const { return duration_; }
    long get_seek_position() const { return seek_position_; }
    URLType media_model_url_type() const { return url_type_; }
    void set_log(BaseLog *log);
    // The bundle HTTPS peers are verified against; before `open`.
    void set_ca_file(const std::string &ca_file) { ca_file_ = ca_file; }

    int get_sub_input_stream_count() override;
    SubInputStreamInfo *get_sub_input_stream_info(int index) override;
    WrapperReader<PacketWrapper> *create_packet_queue_reader(JointIndex *key) override;
    bool recycle_packet_queue_reader(JointIndex *key, WrapperReader<PacketWrapper> *reader) override;

    int on_stream_reopen(bool raise) override;
    bool on_switch_quality_seamless_with_gop_unaligned_position_reached(
        InputStream *input, const std::string &user_type, URLType url_type, long position,
        int quality_serial) override;
    bool on_switch_quality_seamless_with_gop_aligning_position_reached(
        InputStream *input, std::string &user_type, URLType url_type, int, int, int, long position,
        int quality_serial) override;

private:
    WrapperMultiQueue<PacketWrapper> *find_queue(const JointIndex *key);
    void delete_inputs();

    static std::atomic<int> sGlobalSerial;

    // Raised by seeks on the command loop and by reconnects on demux threads.
    std::atomic<int> serial_;
    // Serializes those raises with the stamping of every input, so all inputs agree.
    std::mutex serial_mutex_;
    MediaModel *media_model_ = nullptr;
    URLType url_type_ = ZURLTYPE_INVALID;
    int64_t duration_ = -1;
    bool opened_ = false;
    int64_t seek_position_ = 0;
    std::string ca_file_;
    // Destroyed in reverse: inputs before the queues they send into, queues before
    // the infos that key them.
    std::vector<std::unique_ptr<SubInputStreamInfo>> sub_infos_;
    std::vector<std::unique_ptr<WrapperMultiQueue<PacketWrapper>>> queues_;
    std::vector<std::unique_ptr<InputStream>> inputs_;
};

}  // namespace ZMedia
