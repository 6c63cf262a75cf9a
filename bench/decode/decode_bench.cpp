// Frames per second of software video decoding through the Decoder (packet
// queue, decode task, frame queue, a reader that drains it) against the same
// libavcodec of our FFmpeg build decoding the same packets in a bare loop.
// Both sides take their packets from memory, read before the timer starts,
// and both timers include one codec open (the component opens its codec on
// its first packet). Rounds alternate, bare first; medians are compared.
//
//   zm_decode_bench FILE [ROUNDS]      5 rounds unless told (bench/run.sh decode)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "bench/common/median.h"
#include "capture_log.h"
#include "module/codec/decoder.h"
#include "module/codec/soft_decoder_component_factory.h"
#include "packet_source.h"

namespace {

using Clock = std::chrono::steady_clock;

// The result of one side in one round. It stays all zero when that side could not run, and main
// takes a frame count of zero, or one that differs between the sides, as a failure.
struct Run {
    int frames = 0;
    double seconds = 0;
    // The guard makes a run that was never timed give 0 instead of a division by zero; 300 frames
    // in 0.5 s give 600.
    double fps() const { return seconds > 0 ? frames / seconds : 0; }
};

// The video stream's packets and parameters, read once.
struct Packets {
    // Stays null when the file cannot be opened or has no video stream. bare_loop dereferences it
    // unchecked, so main tests it first.
    AVCodecParameters *parameters = nullptr;
    // Owned here and only lent to the decoder: avcodec_send_packet leaves the caller's packet
    // alone, so every round can send the same ones again.
    std::vector<AVPacket *> packets;

    explicit Packets(const std::string &file) {
        AVFormatContext *input = nullptr;
        // A failed open frees the context and leaves the pointer null, so there is nothing to
        // close on this path.
        if (avformat_open_input(&input, file.c_str(), nullptr, nullptr) < 0)
            return;
        avformat_find_stream_info(input, nullptr);
        int index = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (index >= 0) {
            parameters = avcodec_parameters_alloc();
            avcodec_parameters_copy(parameters, input->streams[index]->codecpar);
            AVPacket *packet = av_packet_alloc();
            while (av_read_frame(input, packet) >= 0) {
                // The clone holds its own reference to the payload, so the unref below does not
                // take the data away from it.
                if (packet->stream_index == index)
                    packets.push_back(av_packet_clone(packet));
                // Runs for packets of the other streams too, since av_read_frame hands over a
                // reference each time and the same packet is used for the next read.
                av_packet_unref(packet);
            }
            av_packet_free(&packet);
        }
        // Parameters and packets are copies or references of their own, so they outlive the input.
        avformat_close_input(&input);
    }
    ~Packets() {
        // The loop variable is a copy of the pointer, so the vector keeps stale values; that is
        // harmless only because it is destroyed right after.
        for (AVPacket *packet : packets)
            av_packet_free(&packet);
        avcodec_parameters_free(&parameters);
    }
};

// Open and decode in one loop, with the options the component opens with.
Run bare_loop(const Packets &input) {
    Run run;
    auto begin = Clock::now();
    const AVCodec *codec = avcodec_find_decoder(input.parameters->codec_id);
    AVCodecContext *context = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(context, input.parameters);
    AVDictionary *options = nullptr;
    // Lets libavcodec choose the thread count. With frame threads the output lags behind the
    // input, which is why the loop below has to drain the decoder at the end.
    av_dict_set(&options, "threads", "auto", 0);
    avcodec_open2(context, codec, &options);
    av_dict_free(&options);
    AVFrame *frame = av_frame_alloc();
    size_t next = 0;
    while (true) {
        // The index runs one past the last packet: with 3 packets, passes 0 to 2 send them, pass 3
        // sends the null packet that starts draining, and next ends at 4, so nothing is sent after
        // it.
        if (next <= input.packets.size()) {
            avcodec_send_packet(context, next < input.packets.size() ? input.packets[next] : nullptr);
            ++next;
        }
        int result;
        // Takes everything that is ready before the next send, so the decoder has room for the
        // next packet. The frame is unreferenced and reused, never kept.
        while ((result = avcodec_receive_frame(context, frame)) == 0) {
            ++run.frames;
            av_frame_unref(frame);
        }
        // End of file comes only after the null packet and the last delayed frame. Any other
        // result, such as EAGAIN, just leads to the next packet.
        if (result == AVERROR_EOF)
            break;
    }
    // Read before the context is freed, so closing the codec is not part of the time.
    run.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    av_frame_free(&frame);
    avcodec_free_context(&context);
    return run;
}

// Opening, preloading and wiring up the Decoder happen before the clock starts. Each early return
// gives an empty Run, which main then reports as a difference in frame counts.
Run through_decoder(const std::string &file) {
    using namespace ZMedia;
    Run run;
    // Declared first so that it is destroyed last: the source and the decoder both hold a pointer
    // to it.
    test::CaptureLog log("", BaseLog::LOG_LEVEL_ERROR);
    test::PacketSource source(&log, {file}, 64);
    if (!source.opened() || !source.preload())
        return run;
    Decoder decoder(&log, new SoftDecoderComponentFactory());
    decoder.set_input_stream_composite_operation(&source, 2, 8, 16);
    DecoderComponentInfo *video = nullptr;
    for (int i = 0; i < decoder.get_decode_component_info_count(); ++i)
        if (decoder.get_decoder_component_info(i)->get_media_type() == AVMEDIA_TYPE_VIDEO)
            video = decoder.get_decoder_component_info(i);
    if (!video)
        return run;
    WrapperReader<Decoder::FrameWrapper> *reader = decoder.create_codec_frame_queue_reader(video);
    auto begin = Clock::now();
    decoder.start();
    source.start();
    for (;;) {
        // A null result means that nothing was ready, and the read is simply repeated; the loop is
        // left only by the wrapper that carries the end flag.
        Decoder::FrameWrapper *wrapper = reader->read(100);
        if (!wrapper)
            continue;
        // Copied out first, because the wrapper belongs to the reader again after recycle and must
        // not be read then.
        JointWrapperFlag flag = wrapper->wrapper_flag();
        reader->recycle(wrapper);
        if (flag == WRAPPER_FLAG_DATA)
            ++run.frames;
        if (flag == WRAPPER_FLAG_END)
            break;
    }
    // Stopped at the end marker, before the reader and the threads are taken down, to match where
    // bare_loop stops its clock.
    run.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    decoder.recycle_codec_frame_queue_reader(video, &reader);
    decoder.stop();
    source.stop();
    return run;
}

// Takes the median of the rounds' rates, so one disturbed round hardly counts: 100, 580 and 600
// fps give 580, where the mean would be about 427.
double median_fps(const std::vector<Run> &runs) {
    std::vector<double> fps;
    for (const Run &run : runs)
        fps.push_back(run.fps());
    return ZMedia::bench::median(fps);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zm_decode_bench FILE [ROUNDS]\n");
        return 2;
    }
    std::string file = argv[1];
    // atoi gives 0 for text that is no number, and max lifts that, 0 and negative values to one
    // round, so the medians have at least one value.
    int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    av_log_set_level(AV_LOG_ERROR);
    Packets packets(file);
    if (!packets.parameters || packets.packets.empty()) {
        std::fprintf(stderr, "decode_bench: cannot read %s\n", file.c_str());
        return 1;
    }
    std::vector<Run> bare, engine;
    for (int round = 0; round < rounds; ++round) {
        bare.push_back(bare_loop(packets));
        engine.push_back(through_decoder(file));
        std::printf("round %d: bare %.1f fps (%.2f s), Decoder %.1f fps (%.2f s)\n", round + 1, bare.back().fps(),
                    bare.back().seconds, engine.back().fps(), engine.back().seconds);
        // Rates compare only if both sides did the same work, so a single differing frame count
        // ends the benchmark. The zero test covers the case where both sides decoded nothing and
        // would otherwise agree.
        if (bare.back().frames == 0 || engine.back().frames != bare.back().frames) {
            std::fprintf(stderr, "decode_bench: %d frames through the Decoder, %d bare\n", engine.back().frames,
                         bare.back().frames);
            return 1;
        }
    }
    double b = median_fps(bare), e = median_fps(engine);
    std::printf("file                %s (%d frames)\n", file.c_str(), bare.front().frames);
    std::printf("bare libavcodec     median %.1f fps\n", b);
    std::printf("Decoder             median %.1f fps\n", e);
    // Above 1 the Decoder is the faster side; 588 fps against 600 give 0.980, just at the goal.
    std::printf("ratio               %.3f (goal: at least 0.98)\n", e / b);
    return 0;
}
