/*
 * Runs a composite over a model of renditions and records what comes out of its queues. The
 * constructor builds the model and the composite, open() creates one reader per sub stream and
 * starts the reading thread, and read_loop() turns each wrapper it takes into an entry of seen_.
 * The waits sleep on the condition variable that read_loop() signals and look at seen_ under the
 * same mutex. The destructor ends the thread before it touches the composite or the readers.
 */
#include "switch_rig.h"

#include <chrono>
#include <list>

#include "input_harness.h"

namespace ZMedia::test {

SwitchRig::SwitchRig(const std::vector<Rendition> &renditions, bool live, int pool) {
    auto *elements = new std::list<StreamElement *>;
    for (const Rendition &rendition : renditions) {
        auto element = make_element(rendition.url, ZAUDIO_AND_VIDEO, rendition.backup_url, "", rendition.quality,
                                    "main", &log);
        // True only for the first rendition, while the list is still empty.
        element->set_select(elements->empty());
        elements->push_back(element.release());
    }
    model_ = std::make_unique<MediaModel>(elements, nullptr, live, &log);
    composite_ = std::make_unique<InputStreamComposite>(&log);
    composite_->add_notify_listener(&recorder);
    pool_ = pool;
}

SwitchRig::~SwitchRig() {
    {
        // Set under the mutex so that a reader about to wait cannot miss the stop. The join has to
        // come before the close and the recycling, because read_loop() uses the readers without a
        // lock.
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    // Not joinable when open() was never called or failed before it started the thread.
    if (reader_.joinable())
        reader_.join();
    composite_->close();
    for (auto &[info, reader] : readers_)
        composite_->recycle_packet_queue_reader(info, reader);
}

bool SwitchRig::open() {
    if (!composite_->open(model_.get(), pool_, 1, nullptr))
        return false;
    // All readers exist before the thread starts and the list does not change while it runs, so
    // read_loop() and wait_ended() may use it without the mutex.
    for (int i = 0; i < composite_->get_sub_input_stream_count(); ++i) {
        SubInputStreamInfo *info = composite_->get_sub_input_stream_info(i);
        readers_.emplace_back(info, composite_->create_packet_queue_reader(info));
    }
    // Reading begins before the composite starts, so the queues have a consumer from the first
    // packet on.
    reader_ = std::thread([this] { read_loop(); });
    return composite_->start();
}

void SwitchRig::hold() {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = true;
}

void SwitchRig::release() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = false;
    }
    changed_.notify_all();
}

void SwitchRig::read_loop() {
    IndexDecoder decoder;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The hold is looked at once per pass: a pass already under way may still take one
            // packet from each stream after hold() returned.
            changed_.wait(lock, [this] { return stop_ || !held_; });
            if (stop_)
                return;
        }
        bool any = false;
        for (auto &[info, reader] : readers_) {
            PacketWrapper *wrapper = reader->read(5);
            if (!wrapper)
                continue;
            any = true;
            SeenPacket packet;
            packet.type = info->get_media_type();
            packet.flag = wrapper->wrapper_flag();
            packet.serial = wrapper->serial();
            packet.quality = wrapper->quality();
            packet.quality_serial = wrapper->quality_serial();
            packet.position = wrapper->position();
            // Other wrappers, such as end markers, keep duration 0 and index -1; audio data keeps
            // index -1 as well.
            if (packet.flag == WRAPPER_FLAG_DATA) {
                packet.duration = PacketWrapper::to_position_ms(wrapper->packet()->duration, *wrapper->time_base());
                if (packet.type == AVMEDIA_TYPE_VIDEO)
                    packet.index = decoder.decode(wrapper->packet(), wrapper->codec_parameters());
            }
            // Everything needed was copied above, since the wrapper goes back to its reader here
            // and must not be used afterwards.
            reader->recycle(wrapper);
            std::lock_guard<std::mutex> lock(mutex_);
            seen_.push_back(packet);
        }
        if (any)
            changed_.notify_all();
    }
}

// `done` runs with mutex_ held, so it must not call seen(), hold() or release(), which would lock
// the same mutex again. On a timeout the result is what `done` says at that moment.
bool SwitchRig::wait_seen(const std::function<bool(const std::vector<SeenPacket> &)> &done, int timeout_ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return done(seen_); });
}

bool SwitchRig::wait_video_at(long position, int timeout_ms) {
    return wait_seen(
        [position](const std::vector<SeenPacket> &seen) {
            for (const SeenPacket &packet : seen)
                if (packet.type == AVMEDIA_TYPE_VIDEO && packet.flag == WRAPPER_FLAG_DATA && packet.position >= position)
                    return true;
            return false;
        },
        timeout_ms);
}

// Counts end markers over all streams: with an audio and a video reader it returns once two were
// recorded.
bool SwitchRig::wait_ended(int timeout_ms) {
    return wait_seen(
        [this](const std::vector<SeenPacket> &seen) {
            size_t ends = 0;
            for (const SeenPacket &packet : seen)
                ends += packet.flag == WRAPPER_FLAG_END;
            return ends >= readers_.size();
        },
        timeout_ms);
}

std::vector<SeenPacket> SwitchRig::seen(AVMediaType type, int from_quality_serial) const {
    // Filters into a copy, so the caller can examine it while the thread goes on appending.
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<SeenPacket> out;
    for (const SeenPacket &packet : seen_)
        if (packet.type == type && packet.flag == WRAPPER_FLAG_DATA && packet.quality_serial >= from_quality_serial)
            out.push_back(packet);
    return out;
}

// Keeps a packet when "old quality" and "before the join" are both true or both false. With
// quality_serial 2 and real 1000, serial 1 at 960 and serial 2 at 1000 stay, while serial 1 at
// 1000 and serial 2 at 960 are dropped.
std::vector<int> drawn_through_join(const std::vector<SeenPacket> &video, int quality_serial, long real) {
    std::vector<int> drawn;
    for (const SeenPacket &packet : video)
        if ((packet.quality_serial < quality_serial) == (packet.position < real))
            drawn.push_back(packet.index);
    return drawn;
}

}  // namespace ZMedia::test
