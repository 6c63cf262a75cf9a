// Quality switches against our FFmpeg build doing the same work by hand, the
// sides alternating round by round, for a local file, the same over loopback
// HTTP, and HLS:
//   immediate: the switch call until the first frame of the new quality is
//     decoded from the live queue, against opening that rendition, seeking
//     to the same position and decoding its first video frame;
//   seamless: from the old input passing the position (40011) until the first
//     frame of the new quality is decoded from the queue, against one frame
//     interval (40 ms): how long the join holds the picture at most.
// The player has no video render yet, so frames are decoded from the queues.
//   zm_switch_bench [ROUNDS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "../common/median.h"
#include "switch_rig.h"
#include "switch_sources.h"

using namespace ZMedia;
using namespace ZMedia::test;
using Clock = std::chrono::steady_clock;

namespace {

constexpr long POSITION = 3300;

double ms_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Our FFmpeg by hand: open, seek and decode the first video frame; ms, -1 on failure.
double bare_open_seek_decode(const std::string &url) {
    Clock::time_point start = Clock::now();
    AVFormatContext *format = nullptr;
    double result = -1;
    if (avformat_open_input(&format, url.c_str(), nullptr, nullptr) == 0 &&
        avformat_find_stream_info(format, nullptr) >= 0) {
        const AVCodec *codec = nullptr;
        int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        AVCodecContext *context = stream < 0 ? nullptr : avcodec_alloc_context3(codec);
        int64_t target = (format->start_time == AV_NOPTS_VALUE ? 0 : format->start_time) + POSITION * 1000;
        if (context && avcodec_parameters_to_context(context, format->streams[stream]->codecpar) >= 0 &&
            avcodec_open2(context, codec, nullptr) >= 0 &&
            avformat_seek_file(format, -1, INT64_MIN, target, INT64_MAX, AVSEEK_FLAG_BACKWARD) >= 0) {
            AVPacket *packet = av_packet_alloc();
            AVFrame *frame = av_frame_alloc();
            while (result < 0 && av_read_frame(format, packet) >= 0) {
                if (packet->stream_index == stream && avcodec_send_packet(context, packet) >= 0 &&
                    avcodec_receive_frame(context, frame) == 0)
                    result = ms_between(start, Clock::now());
                av_packet_unref(packet);
            }
            av_frame_free(&frame);
            av_packet_free(&packet);
        }
        avcodec_free_context(&context);
    }
    avformat_close_input(&format);
    return result;
}

// The time the first video frame of that quality serial was decoded, once it was.
bool wait_first_new_frame(SwitchRig &rig, int quality_serial, Clock::time_point &at) {
    bool seen = rig.wait_seen([&](const std::vector<SeenPacket> &seen) {
        for (const SeenPacket &p : seen)
            if (p.type == AVMEDIA_TYPE_VIDEO && p.quality_serial == quality_serial && p.index >= 0)
                return true;
        return false;
    });
    at = Clock::now();
    return seen;
}

double immediate_ms(const SwitchSources &sources) {
    SwitchRig rig({{sources.url(180), 180}, {sources.url(540), 540}});
    if (!rig.open() || !rig.wait_video_at(rig.composite().get_start_time("main", ZAUDIO_AND_VIDEO) + 500))
        return -1;
    int id = 0;
    int serial = 0;
    Clock::time_point start = Clock::now();
    if (!rig.composite().switch_quality_immediately("main", ZAUDIO_AND_VIDEO, 540, 0, 1, POSITION, id, serial))
        return -1;
    Clock::time_point first;
    return wait_first_new_frame(rig, id, first) ? ms_between(start, first) : -1;
}

double seamless_gap_ms(const SwitchSources &sources) {
    SwitchRig rig({{sources.url(180), 180}, {sources.url(540), 540}});
    if (!rig.open() || !rig.wait_video_at(rig.composite().get_start_time("main", ZAUDIO_AND_VIDEO) + 500))
        return -1;
    rig.hold();
    if (!rig.composite().switch_quality_seamless_with_gop_unaligned("main", ZAUDIO_AND_VIDEO, 540, POSITION, 0, 1))
        return -1;
    rig.release();
    if (!rig.recorder.wait_for_count(NOTIFY_QUALITY_SWITCH_APPLIED, 1, 20000))
        return -1;
    Clock::time_point applied = rig.recorder.of(NOTIFY_QUALITY_SWITCH_APPLIED)[0].time;
    Clock::time_point first;
    return wait_first_new_frame(rig, 1, first) ? ms_between(applied, first) : -1;
}

}  // namespace

int main(int argc, char **argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    struct Source {
        const char *name;
        SwitchSource source;
    };
    const Source sources[] = {
        {"local", SwitchSource::LOCAL_MP4}, {"http", SwitchSource::HTTP_MP4}, {"hls", SwitchSource::HLS}};
    std::printf("%-6s %14s %14s %8s %16s %8s\n", "input", "immediate ms", "bare ms", "ratio", "seamless gap ms",
                "/40 ms");
    for (const Source &s : sources) {
        SwitchSources served(s.source);
        std::vector<double> immediate, bare, gap;
        for (int round = 0; round < rounds; ++round) {
            double b = bare_open_seek_decode(served.url(540));
            double i = immediate_ms(served);
            double g = seamless_gap_ms(served);
            if (b >= 0)
                bare.push_back(b);
            if (i >= 0)
                immediate.push_back(i);
            if (g >= 0)
                gap.push_back(g);
        }
        double mi = bench::median(immediate);
        double mb = bench::median(bare);
        double mg = bench::median(gap);
        std::printf("%-6s %14.1f %14.1f %8.2f %16.1f %8.2f\n", s.name, mi, mb, mb > 0 ? mi / mb : 0, mg, mg / 40.0);
    }
    return 0;
}
