/*
 * Builds one decoding chain per stream of a composite and passes playback commands on to the
 * components. Setting a composite tears down the old chains and builds new ones without starting
 * them; start() then hands each component the remembered seek before it runs. Components, queues
 * and infos sit in three vectors that share one index, so a key found among the infos leads
 * straight to its queue. The component pushes frames into that queue, and readers created here
 * take them out.
 */
#include "module/codec/decoder.h"

#include "common/model/sub_input_stream_info.h"
#include "module/stream/input_stream_composite_operation.h"

namespace ZMedia {

Decoder::Decoder(BaseLog *log, IDecoderComponentFactory *factory) : Logable(log), factory_(factory) {}

Decoder::~Decoder() {
    clear();
}

bool Decoder::set_input_stream_composite_operation(IInputStreamCompositeOperation *composite,
                                                   DecodePriority priority, int video_cache, int audio_cache) {
    priority_ = priority;
    // The previous streams go entirely: stopped components left in place
    // would sit beside the new ones.
    stop();
    // Taken only now because stop() locks the same non-recursive mutex.
    std::lock_guard<std::mutex> lock(mutex_);
    composite_ = composite;
    return start_decode_input_stream(video_cache, audio_cache);
}

bool Decoder::start_decode_input_stream(int video_cache, int audio_cache) {
    int count = composite_->get_sub_input_stream_count();
    for (int i = 0; i < count; ++i) {
        SubInputStreamInfo *stream = composite_->get_sub_input_stream_info(i);
        auto info = std::make_unique<DecoderComponentInfo>(log_);
        // Filled before the queue is made, since the queue is keyed by this info. The decoder type
        // is 0 until the component exists and can report its own.
        info->reset(stream, *stream->get_time_base(), 0);
        int capacity = stream->get_media_type() == AVMEDIA_TYPE_VIDEO ? video_cache : audio_cache;
        auto queue = std::make_unique<FrameQueue>(log_, info.get(), nullptr, capacity);
        IDecoderComponent *component =
            factory_->create_decoder_componet(queue.get(), composite_, stream, this, priority_, log_);
        // Skipping before the pushes drops the queue and info made for this stream, so the vectors
        // keep matching indexes.
        if (!component)
            continue;
        info->reset(stream, *stream->get_time_base(), component->decoder_type());
        components_.emplace_back(component);
        frame_queues_.push_back(std::move(queue));
        infos_.push_back(std::move(info));
    }
    return true;
}

bool Decoder::start() {
    for (auto &component : components_) {
        component->seek(pending_seek_.serial, pending_seek_.position_ms, pending_seek_.accurate);
        component->start();
    }
    return true;
}

bool Decoder::pause() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto &component : components_)
        component->pause();
    return true;
}

bool Decoder::resume() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto &component : components_)
        component->resume();
    return true;
}

bool Decoder::seek(int serial, long position_ms, bool accurate) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto &component : components_)
        component->seek(serial, position_ms, accurate);
    // Kept as well as forwarded, so that start() can repeat it.
    pending_seek_ = SeekPoint{serial, position_ms, accurate};
    return true;
}

bool Decoder::stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto &component : components_)
        component->stop();
    // clear() takes no lock of its own, so it can run while this one is held.
    clear();
    // The remembered seek belonged to the streams just removed and must not reach the next ones.
    pending_seek_ = SeekPoint();
    return true;
}

bool Decoder::switch_quality(long position_ms, int quality_serial, URLType url_type) {
    for (size_t i = 0; i < components_.size(); ++i) {
        AVMediaType media_type = infos_[i]->get_media_type();
        // A switch of type ZAUDIO, for example, reaches the audio components and leaves video ones
        // alone.
        bool carried = (media_type == AVMEDIA_TYPE_VIDEO && (url_type == ZAUDIO_AND_VIDEO || url_type == ZVIDEO)) ||
                       (media_type == AVMEDIA_TYPE_AUDIO && (url_type == ZAUDIO_AND_VIDEO || url_type == ZAUDIO));
        if (carried)
            components_[i]->switch_quality(position_ms, quality_serial);
    }
    return true;
}

bool Decoder::downgrade_quality() {
    // Stops at the first component that accepts, so one call lowers the quality of at most one
    // stream.
    for (auto &component : components_)
        if (component->downgrade_quality())
            return true;
    return false;
}

bool Decoder::upgrade_quality() {
    for (auto &component : components_)
        if (component->upgrade_quality())
            return true;
    return false;
}

// Given both components, swaps the new one into the old one's slot, leaving queue and info in
// place. Given only the old one, asks it to downgrade itself.
bool Decoder::downgrade_decoder_component(IDecoderComponent *new_component, IDecoderComponent *old_component) {
    if (new_component && old_component) {
        for (auto &component : components_) {
            if (component.get() != old_component)
                continue;
            // Lets go of the old component first; otherwise reset() would delete it before it is
            // stopped below.
            component.release();
            component.reset(new_component);
            new_component->start();
            old_component->stop();
            delete old_component;
            return true;
        }
        // The old component is not in the list, so the new one was not taken over and still
        // belongs to the caller.
        return false;
    }
    if (old_component) {
        old_component->downgrade_decoder();
        return true;
    }
    return false;
}

void Decoder::clear() {
    // Components first: they write into the queues.
    components_.clear();
    frame_queues_.clear();
    // Last, because each queue was given a pointer to its info.
    infos_.clear();
}

int Decoder::get_decode_component_info_count() {
    return static_cast<int>(infos_.size());
}

DecoderComponentInfo *Decoder::get_decoder_component_info(int index) {
    if (index < 0 || index >= static_cast<int>(infos_.size()))
        return nullptr;
    return infos_[index].get();
}

int Decoder::find_stream(JointIndex *key, bool compare_quality) {
    if (!key)
        return -1;
    for (size_t i = 0; i < infos_.size(); ++i) {
        if (infos_[i]->same_stream(*key, compare_quality))
            return static_cast<int>(i);
    }
    return -1;
}

WrapperReader<Decoder::FrameWrapper> *Decoder::create_codec_frame_queue_reader(JointIndex *key) {
    // Quality must match here, so a key for another quality of the stream gets no reader.
    int index = find_stream(key, true);
    return index < 0 ? nullptr : frame_queues_[index]->create_reader();
}

bool Decoder::recycle_codec_frame_queue_reader(JointIndex *key, WrapperReader<FrameWrapper> **reader) {
    // Quality is not compared on return, so a key whose quality has changed since still finds the
    // queue.
    int index = find_stream(key, false);
    if (index < 0 || !reader)
        return false;
    frame_queues_[index]->recycle_reader(*reader);
    *reader = nullptr;
    return true;
}

}  // namespace ZMedia
