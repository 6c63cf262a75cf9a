#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/cache/wrapper_multi_queue.h"
#include "common/log/atomic_logable.h"
#include "common/model/packet_wrapper.h"
#include "common/notify/notify_keys.h"
#include "common/notify/notify_listener_collection.h"
#include "module/stream/input_stream.h"
#include "module/stream/input_stream_composite_operation.h"
#include "module/stream/input_stream_listeners.h"
#include "module/stream/switch_quality_pending_material.h"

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

    // Quality switches; `position` is on the app's timeline (less the start
    // time), like the play position. Each request takes the next switch id,
    // which the new input's packets carry as their quality serial; `interrupt`
    // cuts the new input's open short.
    //
    // Seamless: true when the new quality was opened and is pending until the
    // old input passes the position (then 40011).
    bool switch_quality_seamless_with_gop_unaligned(const std::string &user_type, URLType url_type, int quality,
                                                    long position, int, int open_attempts,
                                                    InputStreamOpenInterruptCallback *interrupt = nullptr);
    // Immediate: true when the new quality replaced the old one, from `position`
    // on demand, from now on live (under a raised serial).
    bool switch_quality_immediately(const std::string &user_type, URLType url_type, int quality, int,
                                    int open_attempts, long position, int &switch_id, int &serial,
                                    InputStreamOpenInterruptCallback *interrupt = nullptr);
    // The quality playing for that user type and URL type; -1 without an input.
    int get_quality(const std::string &user_type, URLType url_type);
    // The start time (ms) of the input of that user type and URL type; 0 without one.
    int64_t get_start_time(const std::string &user_type, URLType url_type);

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
    void on_switch_quality_position_unreachable(InputStream *input, const std::string &user_type, URLType url_type,
                                                int quality_serial) override;

private:
    using Material = SwitchQualityPendingMaterial;

    // What the checks every switch request starts with found.
    struct SwitchRequest {
        int id = -1;
        int current_quality = -1;
        StreamElement *target = nullptr;
    };
    // Under the switch mutex: takes the request's id, finds its target and
    // reports 40010, cancelling the pending switches it replaces; false, with
    // 40012 raised, when there is nothing to switch to.
    bool begin_switch(const std::string &user_type, URLType url_type, int quality, long position, bool seamless,
                      SwitchRequest &request);

    // Under the switch mutex. Splices the pending switch in for `old_input`,
    // retires that input and reports 40011 with the position on the packets' timeline.
    bool apply_quality(InputStream *old_input, const std::string &user_type, URLType url_type,
                       long switch_position, Material *material, bool wait);
    // The switch mutex, or false once `input` is stopping: its stopper may hold the mutex.
    bool lock_switch_for(InputStream *input, std::unique_lock<std::mutex> &lock);
    int playing_quality(const std::string &user_type, URLType url_type);
    StreamElement *find_element(const std::string &user_type, URLType url_type, int quality);
    // The slot of the first input of that user type and URL type, or null.
    std::unique_ptr<InputStream> *find_input_slot(const std::string &user_type, URLType url_type);
    std::unique_ptr<Material> take_pending(const std::string &user_type, URLType url_type, int quality_serial);
    void cancel_pending(const std::string &user_type, URLType url_type);
    void apply_pending_switches();
    void stop_pending_switches();
    std::unique_ptr<Material> start_material(StreamElement *target, const std::string &user_type, URLType url_type,
                                             int quality, long position, int quality_serial, int serial,
                                             int open_attempts, InputStreamOpenInterruptCallback *interrupt);
    template <typename... Vs>
    void notify_switch(NotifyType code, const std::string &user_type, URLType url_type, int quality, int argc,
                       const Vs &...values) {
        notify_listeners(NotifyKeys::request(user_type, url_type, quality), code, argc, values...);
    }

    WrapperMultiQueue<PacketWrapper> *find_queue(const JointIndex *key);
    void delete_inputs();

    static std::atomic<int> sGlobalSerial;

    // Raised by seeks on the command loop and by reconnects on demux threads.
    std::atomic<int> serial_;
    // Serializes those raises with the stamping of every input, so all inputs
    // agree, and guards the input list, which a seamless switch changes on a
    // demux thread.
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
    // Inputs a seamless switch replaced: their threads ended by themselves.
    std::vector<std::unique_ptr<InputStream>> retired_inputs_;

    // Guards the switches and their list; the position callbacks only try it.
    std::mutex switch_mutex_;
    int switch_counter_ = 0;
    std::list<std::unique_ptr<Material>> pending_switches_;
};

}  // namespace ZMedia
