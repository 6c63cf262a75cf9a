/*
 * Demuxes and decodes a media file and pushes each audio frame, stamped with serial, position and
 * start time, into the decoder's queues. The constructor opens the file only to register its audio
 * streams; run opens it again on the worker thread and does the decoding. acquire blocks while a
 * pool is empty, so the consumer sets the pace, and clearing a queue is what ends the thread
 * early. streams_ is filled before the thread starts and must not grow afterwards, since run keeps
 * pointers into it.
 */
#include "file_frame_feeder.h"

#include <gtest/gtest.h>

#include <map>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace ZMedia::test {

FileFrameFeeder::FileFrameFeeder(TestAudioDecoder *decoder, const std::string &path, int capacity)
    : decoder_(decoder), path_(path) {
    AVFormatContext *format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) {
        ADD_FAILURE() << "cannot open " << path;
        return;
    }
    avformat_find_stream_info(format, nullptr);
    for (unsigned i = 0; i < format->nb_streams; i++) {
        AVCodecParameters *par = format->streams[i]->codecpar;
        if (par->codec_type == AVMEDIA_TYPE_AUDIO) {
            streams_.emplace_back(static_cast<int>(i), decoder->add_stream(AVMEDIA_TYPE_AUDIO, static_cast<int>(i),
                                                                           capacity),
                                  par->sample_rate);
        }
    }
    avformat_close_input(&format);
}

// Clearing comes before the join: run may be blocked in acquire, and a cleared queue wakes it with
// null. Joining first could hang for good.
FileFrameFeeder::~FileFrameFeeder() {
    for (auto &s : streams_) {
        decoder_->clear(s.decoder_stream);
    }
    join();
}

// Join before a second start: assigning to a std::thread that is still joinable terminates the
// process.
void FileFrameFeeder::start(int serial, long seek_ms) {
    thread_ = std::thread(&FileFrameFeeder::run, this, serial, seek_ms);
}

void FileFrameFeeder::join() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

void FileFrameFeeder::run(int serial, long seek_ms) {
    AVFormatContext *format = nullptr;
    if (avformat_open_input(&format, path_.c_str(), nullptr, nullptr) < 0) {
        return;
    }
    avformat_find_stream_info(format, nullptr);
    if (seek_ms > 0) {
        // With stream -1 the target is in microseconds: 15000 ms becomes 15000000. BACKWARD lands
        // at or before it, so the first frames may lie before seek_ms.
        av_seek_frame(format, -1, seek_ms * 1000, AVSEEK_FLAG_BACKWARD);
    }
    // AV_NOPTS_VALUE is negative, so an unknown start time becomes 0 too.
    long start_ms = format->start_time > 0 ? format->start_time / 1000 : 0;
    std::map<int, Stream *> by_index;
    std::map<int, AVCodecContext *> codecs;
    for (auto &s : streams_) {
        AVStream *st = format->streams[s.file_index];
        const AVCodec *codec = avcodec_find_decoder(st->codecpar->codec_id);
        AVCodecContext *ctx = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(ctx, st->codecpar);
        ctx->pkt_timebase = st->time_base;
        if (avcodec_open2(ctx, codec, nullptr) < 0) {
            ADD_FAILURE() << "cannot open decoder of stream " << s.file_index;
        }
        codecs[s.file_index] = ctx;
        by_index[s.file_index] = &s;
        decoder_->send_marker(s.decoder_stream, WRAPPER_FLAG_START, serial);
    }
    AVPacket *packet = av_packet_alloc();
    AVFrame *decoded = av_frame_alloc();
    auto drain = [&](int index) {
        Stream *s = by_index[index];
        AVRational tb = format->streams[index]->time_base;
        while (avcodec_receive_frame(codecs[index], decoded) == 0) {
            Frame *f = decoder_->acquire(s->decoder_stream);
            if (!f) {
                av_frame_unref(decoded);
                return false;
            }
            s->samples += decoded->nb_samples;
            if (decoded->nb_samples > s->largest_frame) {
                s->largest_frame = decoded->nb_samples;
            }
            // Read before the move below, which leaves decoded blank.
            int64_t pts = decoded->best_effort_timestamp;
            av_frame_move_ref(f->frame(), decoded);
            f->set_wrapper_flag(WRAPPER_FLAG_DATA);
            f->set_serial(serial);
            // With a time base of 1/48000, a pts of 72000 gives 1500 ms.
            f->set_position(pts == AV_NOPTS_VALUE ? 0 : av_rescale_q(pts, tb, AVRational{1, 1000}));
            f->set_start_time(start_ms);
            decoder_->send(s->decoder_stream, f);
        }
        return true;
    };
    bool running = true;
    while (running && av_read_frame(format, packet) >= 0) {
        if (codecs.count(packet->stream_index)) {
            avcodec_send_packet(codecs[packet->stream_index], packet);
            running = drain(packet->stream_index);
        }
        av_packet_unref(packet);
    }
    // A null packet makes the decoder give out the frames it still holds; skipped once a queue was
    // cleared.
    for (auto &[index, ctx] : codecs) {
        if (running) {
            avcodec_send_packet(ctx, nullptr);
            running = drain(index);
        }
    }
    if (running) {
        for (auto &s : streams_) {
            decoder_->send_marker(s.decoder_stream, WRAPPER_FLAG_END, serial);
        }
    }
    for (auto &[index, ctx] : codecs) {
        avcodec_free_context(&ctx);
    }
    av_frame_free(&decoded);
    av_packet_free(&packet);
    avformat_close_input(&format);
}

}  // namespace ZMedia::test
