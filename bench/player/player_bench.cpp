// Start and seek latency of the player against our FFmpeg build doing the
// same work by hand, the sides alternating round by round:
//   start: the play call until PLAYING (for a local file, the same file over
//     loopback HTTP, and an item preloaded before the timer), against opening
//     the input and decoding its first video frame;
//   seek: the seek call until 61002 (the synchroniser found the target),
//     against av_seek_frame and decoding the first video frame at the target.
// The video render is not part of the player yet, so the first drawn frame
// cannot be timed: PLAYING stands for it.
//   zm_player_bench FILE [ROUNDS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "../common/median.h"
#include "recording_item.h"
#include "recording_player.h"
#include "test_server.h"

using namespace ZMedia;
using namespace ZMedia::test;
using Clock = std::chrono::steady_clock;

namespace {

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Our FFmpeg build by hand: one input and the decoder of its video stream.
class BareInput {
public:
    explicit BareInput(const std::string &url) {
        // Every failure in this constructor leaves codec_ null, which ok() reports. The destructor
        // closes whatever had been opened by then.
        if (avformat_open_input(&format_, url.c_str(), nullptr, nullptr) < 0 ||
            avformat_find_stream_info(format_, nullptr) < 0)
            return;
        stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (stream_ < 0)
            return;
        const AVCodec *codec = avcodec_find_decoder(format_->streams[stream_]->codecpar->codec_id);
        codec_ = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(codec_, format_->streams[stream_]->codecpar);
        // Freeing also sets codec_ to null, so a codec that did not open is not taken for a usable
        // one.
        if (avcodec_open2(codec_, codec, nullptr) < 0)
            avcodec_free_context(&codec_);
    }
    ~BareInput() {
        avcodec_free_context(&codec_);
        avformat_close_input(&format_);
    }
    // A copy would free the same two contexts a second time.
    BareInput(const BareInput &) = delete;
    BareInput &operator=(const BareInput &) = delete;

    bool ok() const { return codec_ != nullptr; }

    // Needs ok() to be true, as it uses the stream and the codec without a check.
    bool seek(long position_ms) {
        // The seek call wants the stream's own units: with a time base of 1/12800, 5000 ms become
        // 64000.
        int64_t target = av_rescale_q(position_ms, AVRational{1, 1000}, format_->streams[stream_]->time_base);
        // The backward flag lands on a key frame at or before the target, where decoding can
        // start.
        if (av_seek_frame(format_, stream_, target, AVSEEK_FLAG_BACKWARD) < 0)
            return false;
        // Drops what the decoder holds from the old position; otherwise the next frame out could
        // be one from before the seek.
        avcodec_flush_buffers(codec_);
        return true;
    }

    // Goes on from the current read position, so it serves both after opening and after a seek. A
    // decoder may take several packets before it gives a frame, hence the loop; at the end of the
    // input it returns false.
    bool decode_first_frame() {
        AVPacket *packet = av_packet_alloc();
        AVFrame *frame = av_frame_alloc();
        bool got = false;
        while (!got && av_read_frame(format_, packet) >= 0) {
            if (packet->stream_index == stream_ && avcodec_send_packet(codec_, packet) >= 0)
                got = avcodec_receive_frame(codec_, frame) == 0;
            // Runs whether or not the packet was for the video stream, so that each read starts
            // with an empty packet.
            av_packet_unref(packet);
        }
        av_frame_free(&frame);
        av_packet_free(&packet);
        return got;
    }

private:
    AVFormatContext *format_ = nullptr;
    AVCodecContext *codec_ = nullptr;
    int stream_ = -1;
};

// The clock covers opening, probing and the codec as well as the decoding. The time is taken
// before the input is closed, and -1 stands for a failed start.
double bare_start(const std::string &url) {
    auto start = Clock::now();
    BareInput input(url);
    if (!input.ok() || !input.decode_first_frame())
        return -1;
    return ms_since(start);
}

// Each call uses a new player, and init() stays outside the clock, so only the way from play() to
// PLAYING is timed.
double player_start(const std::string &url) {
    RecordingPlayer player;
    player.init();
    auto start = Clock::now();
    player.play(url);
    if (!player.wait_state(PlayerStateEnum::PLAYING))
        return -1;
    return ms_since(start);
}

// The item gets its head start before the clock runs: only once it has reached ITEM_LOADING is the
// player created and timed.
double item_start(const std::string &url) {
    // Declared before the player so that it is destroyed after it, as the player is given its
    // address.
    RecordingItem item;
    item.start_on(url);
    if (!item.wait_state(MediaItemStateEnum::ITEM_LOADING))
        return -1;
    RecordingPlayer player;
    player.init();
    auto start = Clock::now();
    player.play_media_item_impl(&item);
    if (!player.wait_state(PlayerStateEnum::PLAYING))
        return -1;
    return ms_since(start);
}

// The jumps alternate between forward and backward, the first being forward from the start. The
// file has to be longer than 40 s to contain them all.
const long SEEK_POSITIONS[] = {20000, 5000, 40000, 12000, 30000};

std::vector<double> player_seeks(const std::string &url) {
    std::vector<double> times;
    RecordingPlayer player;
    player.init();
    player.play(url);
    if (!player.wait_state(PlayerStateEnum::PLAYING))
        return times;
    // Number of seeks made so far. It goes into both waits so that each asks for a new occurrence
    // and is not met by one from an earlier seek.
    int done = 0;
    for (long position : SEEK_POSITIONS) {
        auto start = Clock::now();
        player.seek(position);
        // A seek that does not succeed ends the series, but the times measured before it are kept.
        if (!player.wait_event(NOTIFY_SEEK_SUCCESS, ++done))
            break;
        times.push_back(ms_since(start));
        // PLAYING was already reached once before the first seek, hence the + 1: after seek 1 it
        // is awaited for the second time. This wait is not timed; it lets playback resume before
        // the next seek.
        player.wait_state(PlayerStateEnum::PLAYING, done + 1);
    }
    return times;
}

// One input serves all positions and is opened outside the clock, matching the single player in
// player_seeks.
std::vector<double> bare_seeks(const std::string &url) {
    std::vector<double> times;
    BareInput input(url);
    if (!input.ok())
        return times;
    for (long position : SEEK_POSITIONS) {
        auto start = Clock::now();
        if (!input.seek(position) || !input.decode_first_frame())
            break;
        times.push_back(ms_since(start));
    }
    return times;
}

// Above 1 the player is slower: 120 ms against 80 ms give 1.50.
void report(const char *what, const std::vector<double> &ours, const std::vector<double> &bare) {
    double a = bench::median(ours);
    double b = bench::median(bare);
    std::printf("%-28s player %8.1f ms   ffmpeg %8.1f ms   ratio %.2f\n", what, a, b, b > 0 ? a / b : 0.0);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zm_player_bench FILE [ROUNDS]\n");
        return 2;
    }
    const std::string file = argv[1];
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const std::filesystem::path path(file);
    // Serves the directory of the file, so the URL below needs only the file's name: /media/a.mp4
    // is served from /media as /a.mp4.
    TestServer server("http_server.py", {"--root", path.parent_path().string()});
    if (server.url().empty()) {
        std::fprintf(stderr, "the loopback server did not start\n");
        return 1;
    }
    const std::string http = server.url() + "/" + path.filename().string();

    std::vector<double> local, local_bare, remote, remote_bare, item, seeks, seeks_bare;
    for (int round = 0; round < rounds; ++round) {
        local.push_back(player_start(file));
        local_bare.push_back(bare_start(file));
        remote.push_back(player_start(http));
        remote_bare.push_back(bare_start(http));
        item.push_back(item_start(file));
        // The seeks of all rounds go into one list, so 5 rounds of 5 positions give a median over
        // up to 25 times.
        for (double t : player_seeks(file))
            seeks.push_back(t);
        for (double t : bare_seeks(file))
            seeks_bare.push_back(t);
    }
    std::printf("medians of %d rounds (start: play call to PLAYING; seek: call to 61002)\n", rounds);
    report("start, local file", local, local_bare);
    report("start, loopback HTTP", remote, remote_bare);
    // Preloading has no counterpart on the bare side, so the item is set against the same local
    // starts as the first row, which makes the two rows comparable.
    report("start, preloaded item", item, local_bare);
    report("seek", seeks, seeks_bare);
    return 0;
}
