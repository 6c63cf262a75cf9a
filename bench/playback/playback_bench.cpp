// Real-time playback cost: the front end (tools/zm_play: input, decoding, the
// pre-transform chain, the audio render and the stand-in device) against a
// bare real-time loop over the same FFmpeg build in one thread (demux,
// decode, swr_convert, SoundTouch off speed 1.0, paced by the audio it has
// produced). Each run is its own process, measured when it ends: CPU seconds
// per second of media, peak RSS and voluntary context switches. Then the
// front end's RSS over a long file, sampled each second (it must stay flat).
//
//   zm_playback_bench AAC_60S VIDEO_60S LONG_AAC [ROUNDS [LONG_SPEED]]
//   (bench/run.sh playback; 1 round, the long file at speed 4 unless told)
//   zm_playback_bench --bare FILE SPEED      the baseline alone

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "bench/common/bare_chain.h"
#include "bench/common/median.h"

namespace {

using Clock = std::chrono::steady_clock;

// How far the bare loop may run ahead of what has been heard, as a device buffer.
constexpr double BARE_LEAD_S = 0.2;

// What one child process used, as filled in by run(). The media length is not measured there; main
// sets it afterwards.
struct Cost {
    double cpu_s = 0;
    long peak_rss_kb = 0;
    long voluntary_switches = 0;
    double media_s = 0;
    // Divides by media time and not by wall time, so figures at different speeds compare: 1.2 CPU
    // seconds for a 60 s file are 0.02 at any speed.
    double cpu_per_media_s() const { return media_s > 0 ? cpu_s / media_s : 0; }
    // Media time over speed is the wall time of the playback: 60 s at speed 2 last 30 s, so 3000
    // switches are 100 per second.
    double switches_per_s(double speed) const { return media_s > 0 ? voluntary_switches / (media_s / speed) : 0; }
};

// FFmpeg gives the container's duration in microseconds. An unknown one is negative and becomes 0,
// as does a file that does not open; the per-second figures then print as 0.
double media_seconds(const std::string &file) {
    AVFormatContext *input = nullptr;
    if (avformat_open_input(&input, file.c_str(), nullptr, nullptr) < 0)
        return 0;
    avformat_find_stream_info(input, nullptr);
    double seconds = input->duration > 0 ? input->duration / 1e6 : 0;
    avformat_close_input(&input);
    return seconds;
}

// Runs a command to its end, with stdout dropped, sampling its RSS (kB) each
// second into `rss` when given.
bool run(const std::vector<std::string> &args, Cost *cost, std::vector<long> *rss = nullptr) {
    std::fflush(stdout);  // else the child's freopen writes our buffer again
    pid_t pid = fork();
    if (pid == 0) {
        // Only stdout is dropped, so error messages of the child still reach the terminal.
        std::freopen("/dev/null", "w", stdout);
        std::vector<char *> argv;
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        // Does no PATH search, so args[0] has to be a real path. It returns only if it fails.
        execv(argv[0], argv.data());
        // Leaves without running the exit handlers and stream flushes inherited from the parent.
        // The non-zero code makes run() return false.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    std::string status_path = "/proc/" + std::to_string(pid) + "/status";
    while (true) {
        // Gives the usage of this one child, not a sum over all the children so far. Without rss
        // the call blocks until the child ends; with it, WNOHANG returns 0 while the child runs
        // and the loop goes on to take a sample.
        pid_t done = wait4(pid, &status, rss ? WNOHANG : 0, &usage);
        if (done == pid)
            break;
        // Sleeping first puts the first sample about one second after the start, which main's
        // report relies on. If the child ends meanwhile, its status has no VmRSS line and no
        // sample is added.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        std::ifstream in(status_path);
        // In a line such as "VmRSS:   51200 kB", skipping 6 characters passes the label; atol then
        // skips the blanks and stops at the unit.
        for (std::string line; std::getline(in, line);)
            if (line.rfind("VmRSS:", 0) == 0)
                rss->push_back(std::atol(line.c_str() + 6));
    }
    // User plus system time over all threads of the child: 1.25 s and 0.5 s give 1.75.
    cost->cpu_s = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                  (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // Linux reports this in kB, the unit of the VmRSS samples.
    cost->peak_rss_kb = usage.ru_maxrss;
    cost->voluntary_switches = usage.ru_nvcsw;
    // A child killed by a signal counts as failed too; its costs are filled in all the same.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The baseline: one thread plays the file in real time.
int bare_play(const std::string &file, float speed) {
    AVFormatContext *input = nullptr;
    if (avformat_open_input(&input, file.c_str(), nullptr, nullptr) < 0)
        return 1;
    avformat_find_stream_info(input, nullptr);
    int audio = av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    int video = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (audio < 0)
        return 1;
    // Indexed by stream number. A null entry marks a stream that is not decoded, and the read loop
    // tests for it.
    std::vector<AVCodecContext *> codecs(input->nb_streams, nullptr);
    for (int index : {audio, video}) {
        // Video is optional, while audio is required because it drives the clock.
        if (index < 0)
            continue;
        const AVCodec *codec = avcodec_find_decoder(input->streams[index]->codecpar->codec_id);
        AVCodecContext *ctx = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(ctx, input->streams[index]->codecpar);
        AVDictionary *options = nullptr;
        av_dict_set(&options, "threads", "auto", 0);
        avcodec_open2(ctx, codec, &options);
        av_dict_free(&options);
        codecs[index] = ctx;
    }
    const int rate = codecs[audio]->sample_rate;
    // Reads rate, layout and sample format from the context, so the codec has to be open by now.
    ZMedia::bench::BareChain chain(codecs[audio], speed);
    // Samples per channel after the tempo change, so heard / rate is wall time and not media time:
    // a 60 s file at speed 2 ends near 30 s.
    long heard = 0;
    const auto begin = Clock::now();
    auto pace = [&] {
        // At 48000 Hz, 96000 samples are 2 s of sound, so the loop sleeps until 1.8 s after the
        // start. During the first 0.2 s of sound the due time is already past and the sleep
        // returns at once.
        auto due = begin + std::chrono::duration<double>(static_cast<double>(heard) / rate - BARE_LEAD_S);
        std::this_thread::sleep_until(std::chrono::time_point_cast<Clock::duration>(due));
    };
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    auto drain = [&](int index) {
        while (avcodec_receive_frame(codecs[index], frame) == 0) {
            // Video frames are decoded and dropped without a wait of their own; the sleeps for
            // audio hold back the whole thread, and so the video as well.
            if (index == audio) {
                // May add 0 while the tempo change still holds samples back; pace() then waits for
                // the same due time as before.
                heard += chain.put(frame);
                pace();
            }
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(input, packet) >= 0) {
        int index = packet->stream_index;
        if (codecs[index]) {
            avcodec_send_packet(codecs[index], packet);
            drain(index);
        }
        av_packet_unref(packet);
    }
    // The null packet brings out the frames that the decoders still hold. This has to come before
    // the chain is ended below, because the last audio frames still pass through it.
    for (int index : {audio, video}) {
        if (index >= 0) {
            avcodec_send_packet(codecs[index], nullptr);
            drain(index);
        }
    }
    // Brings out the tail left in the tempo change; at speed 1 there is none and this adds 0.
    heard += chain.put(nullptr);
    // Waits without the lead this time, so the process lives until the last sample would have been
    // heard.
    std::this_thread::sleep_until(begin + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(static_cast<double>(heard) / rate)));
    av_frame_free(&frame);
    av_packet_free(&packet);
    // Null entries are fine for avcodec_free_context, which sets only the loop's copy of the
    // pointer to null.
    for (AVCodecContext *ctx : codecs)
        avcodec_free_context(&ctx);
    avformat_close_input(&input);
    return 0;
}

// The path by which main starts this program again. It does not depend on argv[0], which may be a
// bare name that execv would not find.
std::string self_path() {
    char path[4096];
    // readlink adds no terminator, so the string is built from the returned length. A failure
    // gives an empty string.
    ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

void print_cost(const char *who, const Cost &c, double speed) {
    std::printf("  %-10s %.4f CPU s per media s, peak RSS %.1f MB, %.0f voluntary switches/s\n", who,
                c.cpu_per_media_s(), c.peak_rss_kb / 1024.0, c.switches_per_s(speed));
}

}  // namespace

int main(int argc, char **argv) {
    av_log_set_level(AV_LOG_ERROR);
    // The mode in which the benchmark runs itself as the baseline, so that the bare loop is
    // measured as a process just like the front end.
    if (argc == 4 && std::strcmp(argv[1], "--bare") == 0)
        return bare_play(argv[2], std::strtof(argv[3], nullptr));
    if (argc < 4) {
        std::fprintf(stderr, "usage: zm_playback_bench AAC_60S VIDEO_60S LONG_AAC [ROUNDS [LONG_SPEED]]\n");
        return 2;
    }
    const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 1;
    const std::string long_speed = argc > 5 ? argv[5] : "4";
    const std::string self = self_path();
    std::printf("baseline: a bare real-time loop over the same FFmpeg build (no peer player is run)\n");
    int failures = 0;
    for (const char *file : {argv[1], argv[2]}) {
        const double media_s = media_seconds(file);
        for (const char *speed : {"1", "2"}) {
            std::vector<Cost> ours, bare;
            for (int round = 0; round < rounds; ++round) {
                Cost o, b;
                // A failed run is counted and the rounds go on; the count decides the exit status
                // at the end.
                if (!run({ZM_PLAY_PATH, file, "--speed", speed}, &o))
                    ++failures;
                if (!run({self, "--bare", file, speed}, &b))
                    ++failures;
                // Both sides get the same media length, so their per-second figures share one
                // divisor.
                o.media_s = b.media_s = media_s;
                ours.push_back(o);
                bare.push_back(b);
            }
            // Returns one whole run, the one whose CPU time is nearest the median, so that CPU,
            // RSS and switches come from the same process. Of 1.0, 1.4 and 3.0 s it picks the 1.4
            // s run. It needs at least one run, which the lower limit on rounds ensures.
            auto pick = [](std::vector<Cost> &runs) {
                std::vector<double> cpu;
                for (const Cost &c : runs)
                    cpu.push_back(c.cpu_s);
                double m = ZMedia::bench::median(cpu);
                return *std::min_element(runs.begin(), runs.end(), [m](const Cost &a, const Cost &b) {
                    return std::abs(a.cpu_s - m) < std::abs(b.cpu_s - m);
                });
            };
            Cost o = pick(ours), b = pick(bare);
            const double s = std::atof(speed);
            std::printf("%s at speed %s (%.0f s of media, median of %d):\n", file, speed, media_s, rounds);
            print_cost("front end", o, s);
            print_cost("bare loop", b, s);
            std::printf("  ratios     CPU %.2f, peak RSS %.2f, voluntary switches %.2f\n",
                        b.cpu_s > 0 ? o.cpu_s / b.cpu_s : 0.0,
                        b.peak_rss_kb > 0 ? static_cast<double>(o.peak_rss_kb) / b.peak_rss_kb : 0.0,
                        b.voluntary_switches > 0 ? static_cast<double>(o.voluntary_switches) / b.voluntary_switches
                                                 : 0.0);
        }
    }
    // RSS over the long file: the last half's slope in MB per minute of media.
    const std::string long_file = argv[3];
    const double long_s = media_seconds(long_file);
    std::vector<long> rss;
    Cost c;
    if (!run({ZM_PLAY_PATH, long_file, "--speed", long_speed}, &c, &rss))
        ++failures;
    // With 4 samples half is 2, which leaves one interval to divide by; with 2 samples there would
    // be none.
    if (rss.size() >= 4) {
        const size_t half = rss.size() / 2;
        // Samples are about a second apart, so at speed 4 each interval covers about 4 s of media.
        const double per_sample_media_s = std::atof(long_speed.c_str());
        // Uses just the middle and the last sample, which leaves out growth at the start. With 11
        // samples at speed 4, five intervals cover 20 s of media; 200 kB more are then 10 kB per
        // second, printed as +0.59 MB per minute.
        double slope_kb = static_cast<double>(rss.back() - rss[half]) / ((rss.size() - 1 - half) * per_sample_media_s);
        std::printf("%s (%.0f s of media at speed %s): RSS %.1f MB after 1 s, %.1f MB at half, %.1f MB at the end, "
                    "peak %.1f MB; last half %+.2f MB per media minute (goal: flat)\n",
                    long_file.c_str(), long_s, long_speed.c_str(), rss.front() / 1024.0, rss[half] / 1024.0,
                    rss.back() / 1024.0, c.peak_rss_kb / 1024.0, slope_kb * 60 / 1024.0);
    }
    if (failures)
        std::fprintf(stderr, "playback_bench: %d runs failed\n", failures);
    return failures ? 1 : 0;
}
