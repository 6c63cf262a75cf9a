// Headless player front end: opens one medium and plays it through the
// furthest pipeline stage the engine has, printing what it saw.
#include <cstdio>
#include <map>

extern "C" {
#include <libavformat/avformat.h>
}

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s URL\n", argv[0]);
        return 2;
    }
    AVFormatContext *format = nullptr;
    int ret = avformat_open_input(&format, argv[1], nullptr, nullptr);
    if (ret < 0) {
        char reason[AV_ERROR_MAX_STRING_SIZE];
        av_strerror(ret, reason, sizeof(reason));
        std::fprintf(stderr, "open failed: %s\n", reason);
        return 1;
    }
    avformat_find_stream_info(format, nullptr);
    std::printf("format %s, %u streams, duration %.3f s\n", format->iformat->name, format->nb_streams,
                format->duration > 0 ? format->duration / 1e6 : 0.0);
    std::map<int, long> packets;
    AVPacket *packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
        packets[packet->stream_index]++;
        av_packet_unref(packet);
    }
    for (auto &[index, count] : packets) {
        const AVCodecParameters *par = format->streams[index]->codecpar;
        std::printf("stream %d %s %s: %ld packets\n", index, av_get_media_type_string(par->codec_type),
                    avcodec_get_name(par->codec_id), count);
    }
    av_packet_free(&packet);
    avformat_close_input(&format);
    return 0;
}
