// Latency of hardware decoding (the OS decoder stand-in, its native image
// and the conversion into RGBA textures) against software decoding, both
// through the Decoder with the platform factory: Decoder::start to the first
// queued frame, and an accurate seek to the first frame at its position.
// Rounds alternate, software first; medians and their ratios are printed.
//
//   zm_hwdecode_bench FILE... [ROUNDS]   5 rounds unless told (bench/run.sh hwdecode)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <EGL/egl.h>

#include "bench/common/median.h"
#include "capture_log.h"
#include "common/graphics/opengl/gl_texture_manager.h"
#include "harmony/module/codec/harmony_decoder_component_factory.h"
#include "harmony/module/utils/renderenviroment/pbuffer_egl_enviroment.h"
#include "module/codec/decoder.h"
#include "packet_source.h"

namespace {

using namespace ZMedia;
using Clock = std::chrono::steady_clock;

// Goes to both the source and the decoder in measure, which have to aim at the same position.
constexpr long kSeekMs = 3300;
// Sets both the texture manager's reset and the frame count handed to the decoder, so the two
// change together.
constexpr int kFrames = 8;

// A field stays 0 when its frame did not come, or when the file could not be opened or has no
// video.
struct Latency {
    double first_frame_ms = 0;
    double seek_ms = 0;
};

// Built once and shared by all files and rounds, so creating the contexts is in none of the
// timings. The order of the members matters: each one uses those above it, and destruction runs
// the other way round.
struct Environments {
    test::CaptureLog log{"", BaseLog::LOG_LEVEL_ERROR};
    PBufferEGLEnviroment manager{16, 16, nullptr, &log};
    // Created from the manager's context, so manager has to be constructed before it.
    PBufferEGLEnviroment hardware{16, 16, manager.get_context(), &log};
    GLTextureManager textures{&log, &manager};
    Environments() { textures.reset(kFrames); }
};

// The floating-point duration keeps fractions: 2,500,000 ns give 2.5, where whole milliseconds
// would give 2.
double ms_since(Clock::time_point begin) {
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

// The first data frame of `serial` or later; false when none came.
bool first_frame(WrapperReader<Decoder::FrameWrapper> *reader, int serial) {
    // Only empty reads count towards the limit, and a wrapper does not reset the count, so the
    // search gives up after 100 empty reads in total.
    for (int idle = 0; idle < 100;) {
        Decoder::FrameWrapper *wrapper = reader->read(100);
        if (!wrapper) {
            ++idle;
            continue;
        }
        // Frames queued before a seek carry a lower serial and must not end the measurement: when
        // waiting for serial 2, a data frame of serial 1 is passed over. Worked out before
        // recycle, after which the wrapper may not be touched.
        const bool found = wrapper->wrapper_flag() == WRAPPER_FLAG_DATA && wrapper->serial() >= serial;
        // Skipped wrappers are handed back as well; keeping them would use up the queue that the
        // awaited frame has to come through.
        reader->recycle(wrapper);
        if (found)
            return true;
    }
    return false;
}

// Takes both latencies from one decoder: the start first, then a seek while it is already running.
// Source and decoder are new in each call, so no packets or frames carry over between rounds.
Latency measure(Environments &env, const std::string &file, DecodePriority priority) {
    Latency latency;
    test::PacketSource source(&env.log, {file}, 64);
    if (!source.opened())
        return latency;
    Decoder decoder(&env.log, new HarmonyDecoderComponentFactory(24, "bench", &env.hardware, &env.textures, nullptr,
                                                                 &env.log));
    decoder.set_input_stream_composite_operation(&source, priority, kFrames, 16);
    DecoderComponentInfo *video = nullptr;
    for (int i = 0; i < decoder.get_decode_component_info_count(); ++i)
        if (decoder.get_decoder_component_info(i)->get_media_type() == AVMEDIA_TYPE_VIDEO)
            video = decoder.get_decoder_component_info(i);
    if (!video)
        return latency;
    WrapperReader<Decoder::FrameWrapper> *reader = decoder.create_codec_frame_queue_reader(video);
    // Started ahead of the clock, so first_frame_ms covers the decoder's start and not the
    // source's.
    source.start();
    auto begin = Clock::now();
    decoder.start();
    if (first_frame(reader, 0))
        latency.first_frame_ms = ms_since(begin);
    // The clock restarts here, so the seek time includes the source's seek as well as the
    // decoder's.
    begin = Clock::now();
    // The source has to seek first: it yields the serial that the decoder is then given and that
    // first_frame waits for.
    const int serial = source.seek(kSeekMs);
    decoder.seek(serial, kSeekMs, true);
    if (first_frame(reader, serial))
        latency.seek_ms = ms_since(begin);
    decoder.recycle_codec_frame_queue_reader(video, &reader);
    decoder.stop();
    source.stop();
    return latency;
}

}  // namespace

int main(int argc, char **argv) {
    std::vector<std::string> files;
    int rounds = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An argument made only of digits is the round count wherever it stands, and the last one
        // wins. A file named 123 therefore has to be given as ./123.
        if (!arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos)
            rounds = std::atoi(arg.c_str());
        else
            files.push_back(arg);
    }
    // An explicit 0 gets this far as a number and is refused here, since it would leave the
    // medians without values.
    if (files.empty() || rounds < 1) {
        std::fprintf(stderr, "usage: zm_hwdecode_bench FILE... [ROUNDS]\n");
        return 2;
    }
    // Tried before Environments is built, whose members need EGL, so that a machine without a
    // display ends with a plain message.
    if (!eglInitialize(eglGetDisplay(EGL_DEFAULT_DISPLAY), nullptr, nullptr)) {
        std::fprintf(stderr, "no EGL display (DISPLAY=%s)\n", std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
        return 1;
    }
    Environments env;
    for (const std::string &file : files) {
        // Declared inside the loop, so each file gets medians of its own.
        std::vector<double> sw_first, hw_first, sw_seek, hw_seek;
        for (int round = 0; round < rounds; ++round) {
            // Priority 2 gives the software figures and 0 the hardware ones; everything else in
            // the two calls is the same.
            const Latency sw = measure(env, file, 2);
            const Latency hw = measure(env, file, 0);
            sw_first.push_back(sw.first_frame_ms);
            hw_first.push_back(hw.first_frame_ms);
            sw_seek.push_back(sw.seek_ms);
            hw_seek.push_back(hw.seek_ms);
        }
        const double sf = bench::median(sw_first), hf = bench::median(hw_first);
        const double ss = bench::median(sw_seek), hs = bench::median(hw_seek);
        std::printf("%s (%d rounds)\n", file.c_str(), rounds);
        // Above 1 the hardware path is slower: 30 ms against 20 ms give 1.50. Without a software
        // time the ratio is printed as 0.
        std::printf("  first frame:   software %8.1f ms   hardware %8.1f ms   ratio %.2f\n", sf, hf, sf > 0 ? hf / sf : 0);
        std::printf("  accurate seek: software %8.1f ms   hardware %8.1f ms   ratio %.2f\n", ss, hs, ss > 0 ? hs / ss : 0);
    }
    return 0;
}
