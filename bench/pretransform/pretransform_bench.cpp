// CPU seconds to decode and pre-transform (16-bit conversion, then tempo) a
// file at speeds 1.0 and 2.0 through the PreTransformer, against
//  - the same libraries of our FFmpeg build and SoundTouch used bare in this
//    process: decode, swr_convert to 16 bits, and (off speed 1.0) SoundTouch
//    with the same sample conversions, in one tight loop;
//  - Debian's ffmpeg CLI (aformat, atempo), with its start-up cost (the same
//    command stopped after one frame) measured and subtracted.
// Rounds alternate (bare, ours, CLI, CLI start-up); medians are compared.
//
//   zm_pretransform_bench FILE [ROUNDS]      5 rounds unless told (bench/run.sh pretransform)

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "bench/common/bare_chain.h"
#include "bench/common/median.h"
#include "capture_log.h"
#include "common/transform/audio_transform_params.h"
#include "file_frame_feeder.h"
#include "module/pretransformer/pre_transformer.h"
#include "module/pretransformer/sampling_audio_pre_transform_processor.h"
#include "module/pretransformer/sound_touch_audio_pre_transform_processor.h"
#include "test_audio_decoder.h"

using namespace ZMedia;
using namespace ZMedia::test;

namespace {

// Adds user and system time, so 1.5 s of user time and 0.25 s of system time give 1.75. With
// RUSAGE_SELF the kernel sums every thread of the process, so work done on background threads
// counts too. With RUSAGE_CHILDREN only children already waited for count. A single value means
// little here: callers subtract a reading taken before the work.
double cpu_seconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Decodes and pre-transforms the whole file; returns the samples that came out.
long ours(const std::string &file, float speed) {
    // The locals are destroyed in reverse order, feeder first and log last, so each object
    // outlives the ones that were given a pointer to it. Keep that order when adding objects.
    CaptureLog log("", BaseLog::LOG_LEVEL_ERROR);
    TestAudioDecoder decoder(&log);
    AudioTransformParams params(&log, AV_SAMPLE_FMT_S16, speed);
    PreTransformer pre(&log);
    pre.push_audio_transform_processor(new SamplingAudioPreTransformProcessor(&log, 0, 0));
    pre.push_audio_transform_processor(new SoundTouchAudioPreTransformProcessor(&log));
    FileFrameFeeder feeder(&decoder, file);
    pre.set_decoder_operation(&decoder, 32);
    pre.update_audio_transform_params(&params);
    pre.start();
    auto *key = pre.get_audio_tansformer_component_info(0);
    auto *reader = pre.create_audio_frame_reader(key);
    feeder.start();
    long samples = 0;
    while (true) {
        AudioPreTransformFrameWrapper *b = reader->read(1000);
        // A null result ends the loop as the end marker does, and the function then returns the
        // samples counted up to that point.
        if (!b) {
            break;
        }
        // The flag is copied before the wrapper is handed back, since b is not to be touched after
        // recycle().
        bool end = b->wrapper_flag() == WRAPPER_FLAG_END;
        // Only data wrappers add to the count; the end marker and any other kind are recycled
        // without being counted.
        if (b->wrapper_flag() == WRAPPER_FLAG_DATA) {
            samples += b->sample_count();
        }
        reader->recycle(b);
        if (end) {
            break;
        }
    }
    // The reader goes back while the PreTransformer is still running; only then is the feeder
    // joined and the transformer stopped.
    pre.recycle_audio_frame_reader(key, &reader);
    feeder.join();
    pre.stop();
    return samples;
}

// Decode, convert and stretch in one loop; the samples that came out.
long bare(const std::string &file, float speed) {
    AVFormatContext *format = nullptr;
    if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0) {
        return 0;
    }
    avformat_find_stream_info(format, nullptr);
    int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    AVStream *stream = format->streams[index];
    const AVCodec *codec = avcodec_find_decoder(stream->codecpar->codec_id);
    AVCodecContext *ctx = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(ctx, stream->codecpar);
    avcodec_open2(ctx, codec, nullptr);
    long out = 0;
    {
        // The chain is built on ctx, so this inner block makes sure it is destroyed before
        // avcodec_free_context() runs.
        bench::BareChain chain(ctx, speed);
        AVPacket *packet = av_packet_alloc();
        AVFrame *frame = av_frame_alloc();
        // One packet may yield no frame or several, so frames are taken until the decoder reports
        // that it needs more input or, after the flush, that it has ended. The count adds up in
        // out, captured by reference.
        auto drain = [&] {
            while (avcodec_receive_frame(ctx, frame) == 0) {
                out += chain.put(frame);
                av_frame_unref(frame);
            }
        };
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == index) {
                avcodec_send_packet(ctx, packet);
                // Emptying the decoder after each packet leaves it ready to accept the next one; a
                // decoder with unread output may refuse input.
                drain();
            }
            // Each packet read holds a reference to its data, so packets of other streams are
            // released here as well.
            av_packet_unref(packet);
        }
        // A null packet switches the decoder to draining, which releases the frames it still holds
        // back. They must pass through the chain before the closing null frame does.
        avcodec_send_packet(ctx, nullptr);
        drain();
        out += chain.put(nullptr);
        av_frame_free(&frame);
        av_packet_free(&packet);
    }
    avcodec_free_context(&ctx);
    avformat_close_input(&format);
    return out;
}

// The CLI with its own libraries, single-threaded like one transform task;
// `frames` > 0 stops it after that many frames (its start-up cost).
bool cli(const std::string &file, float speed, int frames) {
    char filter[64];
    // Speed 2.0 gives "aformat=sample_fmts=s16,atempo=2.0". At speed 1.0 the atempo filter stays
    // in the command too.
    std::snprintf(filter, sizeof(filter), "aformat=sample_fmts=s16,atempo=%.1f", speed);
    // Without a limit the value is 1 << 30, or 1073741824 frames, far more than a normal file
    // holds, so the run ends with the input.
    std::string limit = std::to_string(frames > 0 ? frames : 1 << 30);
    pid_t pid = fork();
    if (pid == 0) {
        // Changed in the child only, so the system's ffmpeg does not pick up libraries from the
        // path this process was started with.
        unsetenv("LD_LIBRARY_PATH");
        execl("/usr/bin/ffmpeg", "ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-threads", "1", "-i",
              file.c_str(), "-af", filter, "-frames:a", limit.c_str(), "-f", "s16le", "-y", "/dev/null",
              static_cast<char *>(nullptr));
        // Reached only if execl() failed. _exit() skips the exit handlers and the stdio buffers
        // copied from the parent, which would otherwise be run or printed twice; status 127 makes
        // the parent return false.
        _exit(127);
    }
    int status = 0;
    // Waiting does more than fetch the status: the child's CPU time enters RUSAGE_CHILDREN only
    // once it has been reaped.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One instance per speed. The vectors gain one entry per round, while the sample counts are
// overwritten and so show the last round.
struct Figures {
    std::vector<double> bare, ours, cli, cli_start;
    long bare_samples = 0, our_samples = 0;
};

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zm_pretransform_bench FILE [ROUNDS]\n");
        return 2;
    }
    std::string file = argv[1];
    // Text that is not a number becomes 0 through atoi() and is raised to 1, so the medians have
    // at least one value.
    int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    av_log_set_level(AV_LOG_ERROR);
    const float speeds[] = {1.0f, 2.0f};
    Figures figures[2];
    bool have_cli = access("/usr/bin/ffmpeg", X_OK) == 0;
    for (int round = 0; round < rounds; ++round) {
        for (int s = 0; s < 2; ++s) {
            Figures &f = figures[s];
            // The reading is taken anew before each side, so the cost of one never leaks into the
            // figure of the next.
            double before = cpu_seconds(RUSAGE_SELF);
            f.bare_samples = bare(file, speeds[s]);
            f.bare.push_back(cpu_seconds(RUSAGE_SELF) - before);
            before = cpu_seconds(RUSAGE_SELF);
            f.our_samples = ours(file, speeds[s]);
            f.ours.push_back(cpu_seconds(RUSAGE_SELF) - before);
            if (have_cli) {
                before = cpu_seconds(RUSAGE_CHILDREN);
                have_cli = cli(file, speeds[s], 0);
                f.cli.push_back(cpu_seconds(RUSAGE_CHILDREN) - before);
                // The child total only grows, so it has to be read again to separate the one-frame
                // run from the full run before it.
                before = cpu_seconds(RUSAGE_CHILDREN);
                have_cli = have_cli && cli(file, speeds[s], 1);
                f.cli_start.push_back(cpu_seconds(RUSAGE_CHILDREN) - before);
            }
            std::printf("round %d speed %.1f: bare %.3f s, ours %.3f s CPU\n", round + 1, speeds[s], f.bare.back(),
                        f.ours.back());
        }
    }
    std::printf("file %s\n", file.c_str());
    for (int s = 0; s < 2; ++s) {
        const Figures &f = figures[s];
        // The ratio is ours over bare: 0.55 s against 0.50 s gives 1.100, just within the goal for
        // speed 1.0. A zero bare median prints 0 instead of dividing.
        double b = bench::median(f.bare), o = bench::median(f.ours);
        std::printf("speed %.1f: pre-transform %.3f s CPU (%ld samples out), bare libraries %.3f s (%ld samples), "
                    "ratio %.3f (goal: at most %.1f)\n",
                    speeds[s], o, f.our_samples, b, f.bare_samples, b > 0 ? o / b : 0.0, s == 0 ? 1.1 : 1.2);
        if (have_cli) {
            // Each median is taken on its own and then subtracted. With 0.90 s for full runs and
            // 0.10 s for start-up, c is 0.80, and 0.60 s of ours gives a ratio of 0.750.
            double c = bench::median(f.cli) - bench::median(f.cli_start);
            std::printf("           ffmpeg CLI %.3f s CPU less %.3f s start-up, ratio to it %.3f\n", bench::median(f.cli),
                        bench::median(f.cli_start), c > 0 ? o / c : 0.0);
        } else {
            std::printf("           ffmpeg CLI not found: no second baseline\n");
        }
    }
    return 0;
}
