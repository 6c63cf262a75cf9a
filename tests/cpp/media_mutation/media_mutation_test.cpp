// Mutated media through the input, the decoder, the pre-transform chain and
// the audio render on the stand-in device: every run ends by itself, within
// the media's length and a margin, whatever the damage, and says why it
// ended. Under the sanitizer build no run may leave a report. A fixed seed
// set runs in CI; scripts/mutate_media.sh runs more.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/log.h>
}

#include <ohaudio/ohaudio_standin.h>

#include "common/notify/i_notify_listener.h"
#include "local_pipeline.h"
#include "mutator.h"
#include "scripted_server.h"
#include "test_env.h"

namespace ZMedia::test {
namespace {

namespace sa = ZMedia::standin::ohaudio;
using Clock = std::chrono::steady_clock;

// Every fixture holds 1 s of media; a run may take this much more to end.
constexpr int kMediaMs = 1000;
constexpr int kMarginMs = 5000;
constexpr int kDefaultRuns = 25;

// An unset or empty variable gives the fallback; text that does not start with a number gives 0
// through atoi.
int env_int(const char *name, int fallback) {
    const char *value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

// The reports that end a stream, or say why it ended.
class EndWatch : public INotifyListener {
public:
    // The mutex lets play() poll the flags while stages report from threads of their own.
    void on_notify(const std::string &, URLType, int, int, int, AVMediaType media_type, NotifyType code, int argc,
                   const NotifyArgs &args) override {
        std::lock_guard<std::mutex> lock(mutex_);
        switch (code) {
        case NOTIFY_AUDIO_RENDER_END:
            audio_ended_ = true;
            break;
        // A stream without packets has nothing to bring to its consumer, so this report itself
        // counts as its end.
        case NOTIFY_STREAM_END_WITHOUT_PACKET:
            (media_type == AVMEDIA_TYPE_AUDIO ? audio_ended_ : video_ended_) = true;
            reasons_.insert("40005 stream without packets");
            break;
        case NOTIFY_STREAM_OPEN_ERROR:
        case NOTIFY_DECODE_OPEN_CODEC_ERROR:
        case NOTIFY_DECODE_RECEIVE_FRAME_ERROR:
            // Only a reason, not an end: the run must still finish through the flags or the taker.
            // The argument at index 1 is read only when at least two were passed; a value of -5
            // there gives the code followed by " error -5".
            reasons_.insert(std::to_string(code) + (argc >= 2 ? " error " + std::to_string(args.get_int64(1)) : ""));
            break;
        default:
            break;
        }
    }
    bool audio_ended() {
        std::lock_guard<std::mutex> lock(mutex_);
        return audio_ended_;
    }
    bool video_ended() {
        std::lock_guard<std::mutex> lock(mutex_);
        return video_ended_;
    }
    // The set drops repeats and sorts the texts, so runs with the same causes give the same string
    // whatever the order of the reports. The test counts its runs by that string.
    std::string reason() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::string text;
        for (const std::string &r : reasons_)
            text += (text.empty() ? "" : ", ") + r;
        return text.empty() ? "end of media" : text;
    }

private:
    std::mutex mutex_;
    bool audio_ended_ = false;
    bool video_ended_ = false;
    std::set<std::string> reasons_;
};

struct Outcome {
    bool ended = false;
    std::string reason;
};

Outcome play(const std::string &path) {
    sa::reset();
    sa::Settings settings;
    settings.manual_pump = true;
    sa::configure(settings);
    EndWatch watch;
    LocalPipeline::Options options;
    options.audio_render = true;
    options.video_taker = true;
    LocalPipeline pipeline(path, options);
    pipeline.log.set_log_level(BaseLog::LOG_LEVEL_ERROR);
    // Registered before open(), so that errors reported during the opening are caught too.
    pipeline.composite.add_notify_listener(&watch);
    // Damage may leave a file that cannot be opened; that counts as a run that ended.
    if (!pipeline.open())
        return {true, "open failed"};
    pipeline.decoder.add_notify_listener(&watch);
    // Damage can cost the file a stream. Its consumer is then null, and the loop below takes that
    // side as done from the start.
    const bool audio = pipeline.audio_render != nullptr;
    const bool video = pipeline.video_taker != nullptr;
    if (audio)
        pipeline.audio_render->add_notify_listener(&watch);
    pipeline.start();
    // 1000 + 5000 gives 6000 ms for the whole playback, counted from after the opening.
    const auto deadline = Clock::now() + std::chrono::milliseconds(kMediaMs + kMarginMs);
    Outcome outcome;
    while (Clock::now() < deadline) {
        bool audio_done = !audio || watch.audio_ended();
        bool video_done = !video || pipeline.video_taker->ended() || watch.video_ended();
        if (audio_done && video_done) {
            outcome.ended = true;
            break;
        }
        // With manual_pump set, the audio advances only through this call. As long as it returns
        // true the loop goes on without a pause; otherwise it sleeps 1 ms instead of spinning.
        if (!audio_done && sa::pump(sa::last_renderer()))
            continue;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    pipeline.stop();
    // Read after the stop, so reports made while the stages wind down are included. It is filled
    // for a run that timed out as well.
    outcome.reason = watch.reason();
    return outcome;
}

// A file that cannot be read gives an empty vector, which the test's first assertion catches.
std::vector<uint8_t> read_bytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class MediaMutationTest : public ::testing::TestWithParam<const char *> {};

TEST_P(MediaMutationTest, EveryMutatedRunEndsByItself) {
    av_log_set_level(AV_LOG_QUIET);
    const std::vector<uint8_t> original = read_bytes(fixture(GetParam()));
    ASSERT_FALSE(original.empty());
    TempDir dir;
    // Keeps the extension with its dot, ".m4a" for "mut_aac.m4a", so the mutated copy is named
    // like its original type.
    const std::string suffix = std::string(GetParam()).substr(std::string(GetParam()).rfind('.'));
    const int first = env_int("ZM_MUTATION_FIRST_SEED", 1);
    const int runs = env_int("ZM_MUTATION_RUNS", kDefaultRuns);
    std::map<std::string, int> reasons;
    // By default seeds 1 to 25. The seed in a failure message repeats that run when given as the
    // first seed with a run count of 1.
    for (int seed = first; seed < first + runs; ++seed) {
        std::string what;
        std::vector<uint8_t> bytes = Mutator(static_cast<uint32_t>(seed)).mutate(original, what);
        const std::string path = (dir.path() / ("run" + suffix)).string();
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before play() opens it. Each run overwrites the file of the one before.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), bytes.size());
        const auto start = Clock::now();
        Outcome outcome = play(path);
        const long took =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        // An expectation rather than an assertion, so the remaining seeds still run after a
        // failure.
        EXPECT_TRUE(outcome.ended) << GetParam() << " seed " << seed << ":" << what << " did not end within "
                                   << kMediaMs + kMarginMs << " ms (" << outcome.reason << ")";
        ++reasons[outcome.ended ? outcome.reason : "did not end"];
        if (std::getenv("ZM_MUTATION_VERBOSE"))
            std::printf("%s seed %d:%s -> %s in %ld ms\n", GetParam(), seed, what.c_str(), outcome.reason.c_str(),
                        took);
    }
    for (const auto &[reason, count] : reasons)
        std::printf("%s: %d run(s): %s\n", GetParam(), count, reason.c_str());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, MediaMutationTest,
                         ::testing::Values("mut_h264_aac.mp4", "mut_h264_aac.ts", "mut_h264_aac.flv",
                                           "mut_hevc_aac.mp4", "mut_hevc_mp3.ts", "mut_h264.h264",
                                           "mut_hevc.hevc", "mut_aac.aac", "mut_aac.m4a", "mut_mp3.mp3",
                                           "mut_flac.flac", "mut_s24.wav"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "mut_aac.m4a" becomes "mut_aac_m4a". The extension stays in the
                             // name and keeps it apart from "mut_aac_aac".
                             std::string name = info.param;
                             for (char &c : name)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

}  // namespace
}  // namespace ZMedia::test
