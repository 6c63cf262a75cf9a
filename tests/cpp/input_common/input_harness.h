#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "capture_log.h"
#include "common/cache/wrapper_multi_queue.h"
#include "common/model/packet_wrapper.h"
#include "common/model/stream_element.h"
#include "common/model/sub_input_stream_info.h"
#include "common/notify/notify_listener_collection.h"
#include "module/stream/format_options.h"
#include "module/stream/input_stream.h"
#include "notify_recorder.h"

namespace ZMedia::test {

// A stream element with the defaults the tests do not care about.
std::unique_ptr<StreamElement> make_element(const std::string &url, URLType url_type = ZAUDIO_AND_VIDEO,
                                            const std::string &backup_url = "",
                                            const std::string &referer = "", int quality = 0,
                                            const std::string &user_type = "main",
                                            BaseLog *log = nullptr);

// What a packet reader took, copied before the wrapper went back.
struct TakenPacket {
    JointWrapperFlag flag = WRAPPER_FLAG_DATA;
    int serial = 0;
    long position = 0;
    int size = 0;
    float rotation = 0;
    int avg_fps = 0;
    AVMediaType codec_type = AVMEDIA_TYPE_UNKNOWN;
    AVCodecID codec_id = AV_CODEC_ID_NONE;
};

// Reads one stream's queue; every wrapper goes straight back to the pool.
class PacketTaker {
public:
    explicit PacketTaker(WrapperReader<PacketWrapper> *reader) : reader_(reader) {}
    // The next wrapper, or false after `timeout_ms`.
    bool take(TakenPacket &packet, int timeout_ms);
    // Takes until a wrapper matches; false after `timeout_ms` in all.
    bool take_until(TakenPacket &packet, int timeout_ms, bool (*match)(const TakenPacket &, int), int arg);
    WrapperReader<PacketWrapper> *reader() const { return reader_; }

private:
    WrapperReader<PacketWrapper> *reader_;
};

template <typename Key>
using Taken = std::map<Key, std::vector<TakenPacket>>;
using TakenByType = Taken<AVMediaType>;

// Reads every given taker in turn until `done` holds for what was taken (checked
// after each wrapper) or `timeout_ms` passed; false on the time-out.
template <typename Key, typename Done>
bool collect(const std::map<Key, PacketTaker *> &takers, Taken<Key> &taken, const Done &done,
             int timeout_ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    if (done(taken))
        return true;
    while (std::chrono::steady_clock::now() < deadline) {
        for (auto &[key, taker] : takers) {
            TakenPacket packet;
            while (taker->take(packet, 1)) {
                taken[key].push_back(packet);
                if (done(taken))
                    return true;
            }
        }
    }
    return false;
}
// True once every listed type has taken an end marker.
bool ended(const TakenByType &taken, std::initializer_list<AVMediaType> types);

// One InputStream opened on its own, with a queue and a reader per kept stream
// and every notification recorded.
class InputHarness {
public:
    InputHarness();
    ~InputHarness();

    // Opens and wires the queues (pool capacity each); false when the open failed.
    bool open(StreamElement *element, int attempts = 1, bool live = false,
              InputStreamOpenInterruptCallback *interrupt = nullptr,
              std::map<std::string, std::string> *query = nullptr, bool pending = false,
              int capacity = 200, IInputStreamReopenListener *reopen_listener = nullptr);

    InputStream &input() { return *input_; }
    const std::vector<std::unique_ptr<SubInputStreamInfo>> &infos() const { return infos_; }
    // The taker of the first kept stream of that type, or null.
    PacketTaker *taker(AVMediaType type);
    std::map<AVMediaType, PacketTaker *> takers();
    WrapperMultiQueue<PacketWrapper> *queue(AVMediaType type);
    long duration() const { return duration_; }

    CaptureLog log;
    // The bundle the input checks HTTPS peers against.
    std::string ca_file = DEFAULT_CA_FILE;
    NotifyRecorder recorder;
    NotifyListenerCollection listeners;

private:
    std::unique_ptr<InputStream> input_;
    std::vector<std::unique_ptr<SubInputStreamInfo>> infos_;
    std::vector<std::unique_ptr<WrapperMultiQueue<PacketWrapper>>> queues_;
    std::vector<std::unique_ptr<PacketTaker>> takers_;
    long duration_ = 0;
};

// Threads of this process right now.
int thread_count();

}  // namespace ZMedia::test
