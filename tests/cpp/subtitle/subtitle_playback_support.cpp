/*
 * Plays a fixture with sound while subtitles load from a scripted server, and records which text
 * showed at which position. The rig must be used in order: open builds the pipeline and the
 * recorder, listen attaches the listeners, load_default brings in the first cues, and play runs to
 * the end of the audio. A case may switch subtitles during play. Cue texts carry their own times,
 * so the final check reads the permitted range out of the text itself.
 */
#include "subtitle_playback_support.h"

#include <chrono>
#include <cstdio>

extern "C" {
#include <libavformat/avformat.h>
}

#include "test_env.h"

#include <ohaudio/ohaudio_standin.h>

namespace ZMedia::test {

namespace {

constexpr int WAIT_MS = 20000;

// Each cue names its own times, so a text tells where it belongs.
const char *ROUTES = R"({
  "/en.srt": {"body": "1\n00:00:00,300 --> 00:00:00,900\n300-900\n\n2\n00:00:01,200 --> 00:00:01,700\n1200-1700\n"},
  "/fr.srt": {"body": "1\n00:00:02,000 --> 00:00:02,600\n2000-2600\n\n2\n00:00:03,000 --> 00:00:03,500\n3000-3500\n"}
})";

// Returns -1 when the file cannot be opened, which open() turns into a failure. FFmpeg counts the
// start time in microseconds, so 1400000 gives 1400 ms; an unknown start counts as 0.
long container_start_ms(const std::string &path) {
    AVFormatContext *context = nullptr;
    if (avformat_open_input(&context, path.c_str(), nullptr, nullptr) < 0)
        return -1;
    // Some containers carry no start time in a header, so packets are probed before it is read.
    avformat_find_stream_info(context, nullptr);
    long start = context->start_time == AV_NOPTS_VALUE ? 0 : static_cast<long>(context->start_time / 1000);
    avformat_close_input(&context);
    return start;
}

}  // namespace

// An empty text marks the moment a cue ends. In the first case the switch follows the first
// English cue, so "1200-1700" is absent and the French cues come next. An empty third field means
// no switch.
const std::vector<PlaybackCase> &playback_cases() {
    static const std::vector<PlaybackCase> cases = {
        {"mp4_with_a_switch", "net_av.mp4", "300-900", {"300-900", "", "2000-2600", "", "3000-3500", ""}},
        {"ts_starting_late", "codec_size_change/first.ts", "", {"300-900", "", "1200-1700", ""}},
    };
    return cases;
}

void PrintTo(const PlaybackCase &c, std::ostream *out) { *out << c.name; }

std::string playback_case_name(const ::testing::TestParamInfo<PlaybackCase> &info) { return info.param.name; }

void TextAtPosition::on_notify(const std::string &, URLType, int, int, int, AVMediaType, NotifyType code, int,
                               const NotifyArgs &args) {
    if (code != NOTIFY_SUBTITLE_TEXT_CHANGED)
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    // Subtracting the container's start puts the position on the cues' scale: with a start of
    // 1400, position 1700 is 300.
    shown_.push_back({args.get_string(0), clocks_->get_current_position() - start_ms_});
}

std::vector<TextAtPosition::Shown> TextAtPosition::shown() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return shown_;
}

bool TextAtPosition::has_shown(const std::string &text) const {
    // Works on the copy that shown() makes, so the mutex is not held during the comparison.
    for (const Shown &shown : this->shown())
        if (shown.text == text)
            return true;
    return false;
}

SubtitlePlaybackRig::SubtitlePlaybackRig(const PlaybackCase &c)
    : case_(c), server_(ROUTES, "."), inputer_(cache_.path().string(), nullptr) {}

// The fatal assertions return from this function alone, so a caller has to check for them before
// it goes on.
void SubtitlePlaybackRig::open(bool take_video_frames) {
    standin::ohaudio::reset();
    ASSERT_FALSE(server_.url().empty());
    const std::string media = fixture(case_.fixture);
    start_ms_ = container_start_ms(media);
    ASSERT_GE(start_ms_, 0);

    LocalPipeline::Options options;
    options.audio_render = true;
    options.video_taker = take_video_frames;
    pipeline_ = std::make_unique<LocalPipeline>(media, options);
    ASSERT_TRUE(pipeline_->open());
    ASSERT_TRUE(pipeline_->audio_render);
    pipeline_->audio_render->add_notify_listener(&audio_events_);
    text_at_position_ = std::make_unique<TextAtPosition>(&pipeline_->clocks, start_ms_);

    elements_.add("en", server_.url() + "/en.srt", true).add("fr", server_.url() + "/fr.srt");
    inputer_.start(elements_.list());
    subtitle_decoder_.set_subtitle_inputer_operation(&inputer_);
    subtitle_decoder_.start();
}

// Needs open() first, since the position recorder is created there.
void SubtitlePlaybackRig::listen(NotifyListenerCollection &collection) {
    collection.add_notify_listener(&sub_render_events_);
    collection.add_notify_listener(text_at_position_.get());
}

bool SubtitlePlaybackRig::load_default() {
    // The wait relies on listen() having been called, because the events arrive through it. It
    // keeps play from starting before the cues are in.
    return inputer_.load_default() && sub_render_events_.wait_for_count(NOTIFY_SUBTITLE_CHANGED, 1, WAIT_MS);
}

bool SubtitlePlaybackRig::play(const std::function<void()> &start_passes,
                               const std::function<void()> &stop_passes) {
    pipeline_->start();
    start_passes();
    bool switched = !*case_.switch_after;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(WAIT_MS);
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < give_up) {
        // The wait of up to 10 ms also sets the pace at which the loop looks for the switch text.
        ended = audio_events_.wait_for_count(NOTIFY_AUDIO_RENDER_END, 1, 10);
        if (!switched && text_at_position_->has_shown(case_.switch_after)) {
            switched = true;
            EXPECT_TRUE(inputer_.load_subtitle("fr"));
            // Two changes in total: the first came from load_default.
            EXPECT_TRUE(sub_render_events_.wait_for_count(NOTIFY_SUBTITLE_CHANGED, 2, WAIT_MS));
        }
    }
    // Reached after a timeout as well. The render passes end before the decoder they ask, and the
    // decoder before the inputer it reads from.
    stop_passes();
    pipeline_->audio_render->stop();
    subtitle_decoder_.stop();
    inputer_.stop();
    pipeline_->stop();
    return ended;
}

void SubtitlePlaybackRig::expect_texts_inside_their_cues() const {
    std::vector<std::string> texts;
    for (const TextAtPosition::Shown &shown : text_at_position_->shown()) {
        texts.push_back(shown.text);
        long from = 0, to = 0;
        // "300-900" yields two numbers and is checked; the empty text yields none, so it counts
        // only in the sequence compared below.
        if (std::sscanf(shown.text.c_str(), "%ld-%ld", &from, &to) == 2) {
            EXPECT_GE(shown.position, from) << shown.text << " showed early";
            EXPECT_LE(shown.position, to) << shown.text << " showed late";
        }
    }
    EXPECT_EQ(texts, case_.texts);
}

}  // namespace ZMedia::test
