// Subtitles timed against real playback: input, decoding, the audio chain
// and the audio device stand-in play a file while a pass loop stands in for
// the render thread.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

extern "C" {
#include <libavformat/avformat.h>
}

#include "input_server.h"
#include "local_pipeline.h"
#include "module/clock/sync_clock_manager.h"
#include "module/render/text/subtitle/subtitle_sub_render.h"
#include "module/subtitle/decode/subtitle_decoder.h"
#include "module/subtitle/input/subtitle_inputer.h"
#include "notify_recorder.h"
#include "scripted_server.h"
#include "subtitle_download_support.h"
#include "test_env.h"

#include <ohaudio/ohaudio_standin.h>

using namespace ZMedia;
using namespace ZMedia::test;

namespace {

constexpr int WAIT_MS = 20000;

// Each cue names its own times, so a text tells where it belongs.
const char *ROUTES = R"({
  "/en.srt": {"body": "1\n00:00:00,300 --> 00:00:00,900\n300-900\n\n2\n00:00:01,200 --> 00:00:01,700\n1200-1700\n"},
  "/fr.srt": {"body": "1\n00:00:02,000 --> 00:00:02,600\n2000-2600\n\n2\n00:00:03,000 --> 00:00:03,500\n3000-3500\n"}
})";

long container_start_ms(const std::string &path) {
    AVFormatContext *context = nullptr;
    if (avformat_open_input(&context, path.c_str(), nullptr, nullptr) < 0)
        return -1;
    avformat_find_stream_info(context, nullptr);
    long start = context->start_time == AV_NOPTS_VALUE ? 0 : static_cast<long>(context->start_time / 1000);
    avformat_close_input(&context);
    return start;
}

// A text event with the position the application saw then: the audio
// clock less the container's start time.
struct Shown {
    std::string text;
    long position;
};

class TextAtPosition : public INotifyListener {
public:
    TextAtPosition(SyncClockManager *clocks, long start_ms) : clocks_(clocks), start_ms_(start_ms) {}
    void on_notify(const std::string &, URLType, int, int, int, AVMediaType, NotifyType code, int,
                   const NotifyArgs &args) override {
        if (code != NOTIFY_SUBTITLE_TEXT_CHANGED)
            return;
        std::lock_guard<std::mutex> lock(mutex_);
        shown_.push_back({args.get_string(0), clocks_->get_current_position() - start_ms_});
    }
    std::vector<Shown> shown() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return shown_;
    }

private:
    SyncClockManager *clocks_;
    const long start_ms_;
    mutable std::mutex mutex_;
    std::vector<Shown> shown_;
};

struct PlaybackCase {
    const char *name;
    const char *fixture;
    // Switch to "fr" once this text showed; "" for no switch.
    const char *switch_after;
    std::vector<std::string> texts;
};

class SubtitlePlayback : public ::testing::TestWithParam<PlaybackCase> {};

TEST_P(SubtitlePlayback, EachCueShowsWhilePlayIsInsideIt) {
    const PlaybackCase &c = GetParam();
    standin::ohaudio::reset();
    InputServer server(ROUTES, ".");
    ASSERT_FALSE(server.url().empty());
    const std::string media = fixture(c.fixture);
    const long start_ms = container_start_ms(media);
    ASSERT_GE(start_ms, 0);

    LocalPipeline::Options options;
    options.audio_render = true;
    options.video_taker = true;
    LocalPipeline pipeline(media, options);
    ASSERT_TRUE(pipeline.open());
    ASSERT_TRUE(pipeline.audio_render);
    NotifyRecorder audio_events;
    pipeline.audio_render->add_notify_listener(&audio_events);
    SyncClockManager &clocks = pipeline.clocks;

    // The subtitle chain as a prepare wires it.
    TempDir cache;
    SubtitleInputer inputer(cache.path().string(), nullptr);
    SubtitleDecoder subtitle_decoder(nullptr);
    SubtitleSubRender sub_render(&clocks, nullptr);
    NotifyListenerCollection canvas;
    NotifyRecorder canvas_events;
    TextAtPosition text_at_position(&clocks, start_ms);
    canvas.add_notify_listener(&canvas_events);
    canvas.add_notify_listener(&text_at_position);
    sub_render.set_notify_listener_collection(&canvas);
    Elements elements;
    elements.add("en", server.url() + "/en.srt", true).add("fr", server.url() + "/fr.srt");
    inputer.start(elements.list());
    subtitle_decoder.set_subtitle_inputer_operation(&inputer);
    subtitle_decoder.start();
    sub_render.set_decode_operation(&subtitle_decoder);
    ASSERT_TRUE(inputer.load_default());
    ASSERT_TRUE(canvas_events.wait_for_count(NOTIFY_SUBTITLE_CHANGED, 1, WAIT_MS));

    pipeline.start();

    std::atomic<bool> playing{true};
    std::thread passes([&] {
        bool switched = false;
        while (playing) {
            sub_render.before_render();
            if (!switched && *c.switch_after) {
                for (const Shown &shown : text_at_position.shown())
                    switched = switched || shown.text == c.switch_after;
                // As the render thread would meet the new pool at its next pass.
                if (switched && inputer.load_subtitle("fr"))
                    canvas_events.wait_for_count(NOTIFY_SUBTITLE_CHANGED, 2, WAIT_MS);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    bool ended = audio_events.wait_for_count(NOTIFY_AUDIO_RENDER_END, 1, WAIT_MS);
    playing = false;
    passes.join();
    // The teardown order of a stop: renders, decoding, subtitles, input.
    pipeline.audio_render->stop();
    sub_render.stop();
    subtitle_decoder.stop();
    inputer.stop();
    pipeline.stop();
    ASSERT_TRUE(ended);

    std::vector<std::string> texts;
    for (const Shown &shown : text_at_position.shown()) {
        texts.push_back(shown.text);
        long from = 0, to = 0;
        if (std::sscanf(shown.text.c_str(), "%ld-%ld", &from, &to) == 2) {
            EXPECT_GE(shown.position, from) << shown.text << " showed early";
            EXPECT_LE(shown.position, to) << shown.text << " showed late";
        }
    }
    EXPECT_EQ(texts, c.texts);
}

INSTANTIATE_TEST_SUITE_P(
    Subtitle, SubtitlePlayback,
    ::testing::Values(PlaybackCase{"mp4_with_a_switch", "net_av.mp4", "300-900",
                                   {"300-900", "", "2000-2600", "", "3000-3500", ""}},
                      PlaybackCase{"ts_starting_late", "codec_size_change/first.ts", "",
                                   {"300-900", "", "1200-1700", ""}}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
