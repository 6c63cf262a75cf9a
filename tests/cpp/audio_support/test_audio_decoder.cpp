/*
 * Plays the decoder's part: each stream pairs a component info with a frame queue that tests fill
 * by hand. A producer acquires a free frame, fills it and sends it; the consumer looks its stream
 * up by key and reads through a queue reader. Acquiring blocks while the pool is empty, so the
 * send helpers can block too, and after a clear they drop their frame silently.
 */
#include "test_audio_decoder.h"

#include <cstring>

namespace ZMedia::test {

int TestAudioDecoder::add_stream(AVMediaType type, int stream_index, int capacity) {
    auto s = std::make_unique<Stream>();
    s->info = std::make_unique<DecoderComponentInfo>(log_);
    JointIndex key("main", ZAUDIO_AND_VIDEO, 0, stream_index, stream_index, type);
    s->info->reset(&key, AVRational{1, 1000}, 1);
    // The queue is handed a raw pointer to info, which Stream declares first and so destroys last.
    s->queue = std::make_unique<WrapperMultiQueue<Frame>>(log_, s->info.get(), nullptr, capacity);
    streams_.push_back(std::move(s));
    return static_cast<int>(streams_.size()) - 1;
}

Frame *TestAudioDecoder::acquire(int stream) {
    return streams_[stream]->queue->acquire(0);
}

void TestAudioDecoder::send(int stream, Frame *frame) {
    streams_[stream]->queue->send(frame);
}

void TestAudioDecoder::send_marker(int stream, JointWrapperFlag flag, int serial, int quality_serial) {
    Frame *f = acquire(stream);
    if (!f) {
        return;
    }
    f->set_wrapper_flag(flag);
    f->set_serial(serial);
    f->set_quality_serial(quality_serial);
    f->set_position(-1);
    f->set_avg_fps(0);
    send(stream, f);
}

void TestAudioDecoder::send_s16(int stream, int serial, long position_ms, int samples, int channels, int rate,
                                int16_t first, int quality_serial) {
    std::vector<int16_t> pcm(static_cast<size_t>(samples) * channels);
    for (size_t i = 0; i < pcm.size(); i++) {
        // Counts across channels: first 100 in stereo gives 100, 101 in frame 0 and 102, 103 in
        // frame 1.
        pcm[i] = static_cast<int16_t>(first + static_cast<int>(i));
    }
    send_pcm(stream, serial, position_ms, pcm, channels, rate, quality_serial);
}

void TestAudioDecoder::send_pcm(int stream, int serial, long position_ms, const std::vector<int16_t> &pcm,
                                int channels, int rate, int quality_serial) {
    Frame *f = acquire(stream);
    if (!f) {
        return;
    }
    AVFrame *frame = f->frame();
    frame->format = AV_SAMPLE_FMT_S16;
    frame->sample_rate = rate;
    // Per channel: 960 stereo values make 480. Format, count and layout must be set before
    // av_frame_get_buffer, which sizes the buffer from them.
    frame->nb_samples = static_cast<int>(pcm.size() / channels);
    av_channel_layout_default(&frame->ch_layout, channels);
    av_frame_get_buffer(frame, 0);
    // Packed S16 keeps all channels interleaved in the single plane data[0].
    std::memcpy(frame->data[0], pcm.data(), pcm.size() * sizeof(int16_t));
    frame->pts = position_ms;
    f->set_wrapper_flag(WRAPPER_FLAG_DATA);
    f->set_serial(serial);
    f->set_quality_serial(quality_serial);
    f->set_position(position_ms);
    send(stream, f);
}

void TestAudioDecoder::wait_consumed(int stream) {
    // The frame is only a probe: it goes straight back to the pool unsent.
    if (Frame *f = acquire(stream)) {
        streams_[stream]->queue->recycle(f);
    }
}

DecoderComponentInfo *TestAudioDecoder::get_decoder_component_info(int index) {
    if (index < 0 || index >= static_cast<int>(streams_.size())) {
        return nullptr;
    }
    return streams_[index]->info.get();
}

// Stream index and media type must both match; the first hit wins, and a null key gives -1.
int TestAudioDecoder::find(const JointIndex *key) {
    for (size_t i = 0; i < streams_.size(); i++) {
        const DecoderComponentInfo &s = *streams_[i]->info;
        if (key && s.get_stream_index() == key->get_stream_index() && s.get_media_type() == key->get_media_type()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

WrapperReader<Frame> *TestAudioDecoder::create_codec_frame_queue_reader(JointIndex *key) {
    int i = find(key);
    return i < 0 ? nullptr : streams_[i]->queue->create_reader();
}

bool TestAudioDecoder::recycle_codec_frame_queue_reader(JointIndex *key, WrapperReader<Frame> **reader) {
    int i = find(key);
    if (i < 0 || !reader) {
        return false;
    }
    streams_[i]->queue->recycle_reader(*reader);
    *reader = nullptr;
    return true;
}

}  // namespace ZMedia::test
