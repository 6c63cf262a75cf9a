/*
 * Opens a real InputStream for a test and lets the test read what it demuxes. Opening yields one
 * info per kept stream; each gets a queue that the input sends into and a taker that reads from
 * it, all three stored at the same index. Takers copy a wrapper's fields into a plain struct and
 * recycle the wrapper at once, so tests never hold pooled objects. Teardown runs against the data
 * flow: input first, then takers, then queues.
 */
#include "input_harness.h"

#include <chrono>
#include <filesystem>

namespace ZMedia::test {

std::unique_ptr<StreamElement> make_element(const std::string &url, URLType url_type,
                                            const std::string &backup_url, const std::string &referer,
                                            int quality, const std::string &user_type, BaseLog *log) {
    return std::make_unique<StreamElement>(url_type, quality, url, user_type, true, backup_url, referer,
                                           VIDEO_RENDER_TYPE_PLAIN, StreamElement::URL_METHOD_DEFAULT, log);
}

// On a time-out `packet` is left as it was.
bool PacketTaker::take(TakenPacket &packet, int timeout_ms) {
    PacketWrapper *wrapper = reader_->read(timeout_ms);
    if (!wrapper)
        return false;
    packet.flag = wrapper->wrapper_flag();
    packet.serial = wrapper->serial();
    packet.position = wrapper->position();
    packet.size = static_cast<int>(wrapper->bytes());
    packet.rotation = wrapper->rotation();
    packet.avg_fps = wrapper->avg_fps();
    // A wrapper may have no codec parameters, in which case type and id fall back to "unknown" and
    // "none".
    packet.codec_type = wrapper->codec_parameters() ? wrapper->codec_parameters()->codec_type
                                                    : AVMEDIA_TYPE_UNKNOWN;
    packet.codec_id = wrapper->codec_parameters() ? wrapper->codec_parameters()->codec_id : AV_CODEC_ID_NONE;
    // The wrapper belongs to the pool again after this, so every field must have been copied
    // before.
    reader_->recycle(wrapper);
    return true;
}

bool PacketTaker::take_until(TakenPacket &packet, int timeout_ms,
                             bool (*match)(const TakenPacket &, int), int arg) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < deadline) {
        // Short waits of 20 ms let the loop notice the deadline on an idle queue. Wrappers that do
        // not match are consumed and lost, and the last one remains in `packet` when the call
        // fails.
        if (take(packet, 20) && match(packet, arg))
            return true;
    }
    return false;
}

// Only the newest wrapper of each type counts, so data arriving after an end marker makes the type
// not ended again. A type with nothing taken has not ended.
bool ended(const TakenByType &taken, std::initializer_list<AVMediaType> types) {
    for (AVMediaType type : types) {
        auto found = taken.find(type);
        if (found == taken.end() || found->second.empty() || found->second.back().flag != WRAPPER_FLAG_END)
            return false;
    }
    return true;
}

InputHarness::InputHarness() { listeners.add_notify_listener(&recorder); }

InputHarness::~InputHarness() {
    // The demux thread stops before the queues it sends into go.
    if (input_)
        input_->stop();
    // Takers hold bare reader pointers obtained from the queues, so they are cleared before them.
    // The infos, also handed to the queues, go last as members.
    input_.reset();
    takers_.clear();
    queues_.clear();
}

bool InputHarness::open(StreamElement *element, int attempts, bool live,
                        InputStreamOpenInterruptCallback *interrupt,
                        std::map<std::string, std::string> *query, bool pending, int capacity,
                        IInputStreamReopenListener *reopen_listener) {
    input_ = std::make_unique<InputStream>(0, &listeners, nullptr, reopen_listener, 0, &log);
    // Set before opening, because the open itself may already connect over HTTPS.
    input_->set_ca_file(ca_file);
    std::list<SubInputStreamInfo *> infos;
    bool opened = input_->open(element, infos, attempts, &duration_, live, interrupt, query, pending);
    for (SubInputStreamInfo *info : infos) {
        // The harness takes ownership of the raw infos, even when the open failed but still
        // returned some.
        infos_.emplace_back(info);
        queues_.push_back(std::make_unique<WrapperMultiQueue<PacketWrapper>>(&log, info, nullptr, capacity));
        input_->set_wrapper_multi_queue(info->get_media_type(), info->get_stream_index(), queues_.back().get());
        takers_.push_back(std::make_unique<PacketTaker>(queues_.back()->create_reader()));
    }
    return opened;
}

PacketTaker *InputHarness::taker(AVMediaType type) {
    for (size_t i = 0; i < infos_.size(); ++i)
        if (infos_[i]->get_media_type() == type)
            return takers_[i].get();
    return nullptr;
}

std::map<AVMediaType, PacketTaker *> InputHarness::takers() {
    std::map<AVMediaType, PacketTaker *> out;
    // emplace keeps the first entry for a key, so with two audio streams the map holds the same
    // taker that taker() returns.
    for (size_t i = 0; i < infos_.size(); ++i)
        out.emplace(infos_[i]->get_media_type(), takers_[i].get());
    return out;
}

WrapperMultiQueue<PacketWrapper> *InputHarness::queue(AVMediaType type) {
    for (size_t i = 0; i < infos_.size(); ++i)
        if (infos_[i]->get_media_type() == type)
            return queues_[i].get();
    return nullptr;
}

// Linux lists one directory per thread here, the calling thread included.
int thread_count() {
    int count = 0;
    for (auto &entry : std::filesystem::directory_iterator("/proc/self/task")) {
        (void)entry;
        ++count;
    }
    return count;
}

}  // namespace ZMedia::test
