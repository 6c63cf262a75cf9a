// Frames per second of software H.264 decoding through the Decoder (demux
// thread, packet queue, decode task, frame queue, a reader that drains it)
// against the same libavcodec decoding the same file in a bare loop.
//
//   zm_decode_bench [file]      default: the 1080p30 fixture

#include <chrono>
#include <cstdio>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "capture_log.h"
#include "module/codec/decoder.h"
#include "module/codec/soft_decoder_component_factory.h"
#include "packet_source.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
    int frames = 0;
    double seconds = 0;
    double fps() const { return seconds > 0 ? frames / seconds : 0; }
};

// Demux and decode in one loop, with the options the component opens with.
Run bare_loop(const std::string &file) {
    Run run;
    AVFormatContext *input = nullptr;
    if (avformat_open_input(&input, file.c_str(), nullptr, nullptr) < 0)
        return run;
    avformat_find_stream_info(input, nullptr);
    int index = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) {
        avformat_close_input(&input);
        return run;
    }
    const AVCodec *codec = avcodec_find_decoder(input->streams[index]->codecpar->codec_id);
    AVCodecContext *context = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(context, input->streams[index]->codecpar);
    AVDictionary *options = nullptr;
    av_dict_set(&options, "threads", "auto", 0);
    avcodec_open2(context, codec, &options);
    av_dict_free(&options);
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    auto begin = Clock::now();
    bool reading = true;
    while (true) {
        if (reading) {
            reading = av_read_frame(input, packet) >= 0;
            if (reading && packet->stream_index != index) {
                av_packet_unref(packet);
                continue;
            }
            avcodec_send_packet(context, reading ? packet : nullptr);
            av_packet_unref(packet);
        }
        int result;
        while ((result = avcodec_receive_frame(context, frame)) == 0) {
            ++run.frames;
            av_frame_unref(frame);
        }
        if (result == AVERROR_EOF)
            break;
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&input);
    return run;
}

Run through_decoder(const std::string &file) {
    using namespace ZMedia;
    Run run;
    test::CaptureLog log("", BaseLog::LOG_LEVEL_ERROR);
    test::PacketSource source(&log, {file}, 64);
    if (!source.opened())
        return run;
    Decoder decoder(&log, new SoftDecoderComponentFactory());
    auto begin = Clock::now();
    decoder.set_input_stream_composite_operation(&source, 2, 8, 16);
    DecoderComponentInfo *video = nullptr;
    for (int i = 0; i < decoder.get_decode_component_info_count(); ++i)
        if (decoder.get_decoder_component_info(i)->get_media_type() == AVMEDIA_TYPE_VIDEO)
            video = decoder.get_decoder_component_info(i);
    if (!video)
        return run;
    WrapperReader<Decoder::FrameWrapper> *reader = decoder.create_codec_frame_queue_reader(video);
    decoder.start();
    source.start();
    for (;;) {
        Decoder::FrameWrapper *wrapper = reader->read(100);
        if (!wrapper)
            continue;
        JointWrapperFlag flag = wrapper->wrapper_flag();
        reader->recycle(wrapper);
        if (flag == WRAPPER_FLAG_DATA)
            ++run.frames;
        if (flag == WRAPPER_FLAG_END)
            break;
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    decoder.recycle_codec_frame_queue_reader(video, &reader);
    decoder.stop();
    source.stop();
    return run;
}

}  // namespace

int main(int argc, char **argv) {
    std::string file = argc > 1 ? argv[1] : std::string(ZM_FIXTURES_DIR) + "/codec_1080p30.mp4";
    av_log_set_level(AV_LOG_ERROR);
    Run bare, pipeline;
    // Alternating rounds; the best of each counts.
    for (int round = 0; round < 3; ++round) {
        Run b = bare_loop(file);
        Run p = through_decoder(file);
        if (b.fps() > bare.fps())
            bare = b;
        if (p.fps() > pipeline.fps())
            pipeline = p;
    }
    if (bare.frames == 0 || pipeline.frames == 0) {
        std::fprintf(stderr, "decode_bench: cannot decode %s\n", file.c_str());
        return 1;
    }
    std::printf("file            %s\n", file.c_str());
    std::printf("bare libavcodec %d frames  %.1f fps\n", bare.frames, bare.fps());
    std::printf("Decoder         %d frames  %.1f fps\n", pipeline.frames, pipeline.fps());
    std::printf("ratio           %.3f\n", pipeline.fps() / bare.fps());
    return 0;
}
