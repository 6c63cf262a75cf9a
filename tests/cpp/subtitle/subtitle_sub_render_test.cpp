// Cue texts against a real clock manager, with pools from the real decoder.
#include <gtest/gtest.h>

#include <fstream>

#include "module/clock/main_clock.h"
#include "module/clock/sync_clock_manager.h"
#include "module/render/text/subtitle/subtitle_sub_render.h"
#include "module/subtitle/decode/subtitle_decoder.h"
#include "notify_recorder.h"
#include "scripted_server.h"

using namespace ZMedia;
using namespace ZMedia::test;

namespace {

const std::string AUDIO = SyncClockManager::AUDIO_MAIN_CLOCK_NAME;
// Leaves a gap from 2001 to 2999 ms, where a shown text has to be cleared.
const std::string A_THEN_B = "1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\n00:00:03,000 --> 00:00:04,000\nB\n";
// B lies wholly inside A, so A has to come back once B is over.
const std::string A_OVER_B = "1\n00:00:00,000 --> 00:00:10,000\nA\n\n2\n00:00:02,000 --> 00:00:03,000\nB\n";

// Everything here runs on the test's thread: load() makes the decoder parse and hand its pool to
// the render, play_at() moves the clock, and pass() runs one render pass and reads what reached
// the recorder. The render is declared last and so destroyed first, while the clocks, collection
// and decoder it points to still exist.
struct SubRenderRig {
    SubRenderRig() {
        clocks.set_main_clock(AUDIO, new MainClock(nullptr));
        collection.add_notify_listener(&recorder);
        decoder.add_notify_listener(&decode_results);
        render.set_notify_listener_collection(&collection);
        render.set_decode_operation(&decoder);
        render.start();
    }

    // The decoder parses a file as the inputer's download thread would give it.
    void load(const std::string &name, const std::string &srt) {
        std::string path = (dir.path() / name).string();
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before the decoder opens the file. Binary mode keeps the line ends as written.
        std::ofstream(path, std::ios::binary) << srt;
        decoder.on_subtitle_load_complete(name, path);
    }
    // The audio render reports a block: its position and the start time of its stream.
    void play_at(long position, long start_time = 0) {
        clocks.calc_sync_state(AUDIO, position, 1, 0, nullptr, start_time);
    }
    // The 14001 texts of one render pass; "-" when it reported none.
    std::string pass() {
        // Counting before and after separates "no event" from an event with empty text, which is
        // how a cleared subtitle is reported. More than one event in a pass fails the test.
        size_t before = recorder.of(NOTIFY_SUBTITLE_TEXT_CHANGED).size();
        render.before_render();
        auto texts = recorder.of(NOTIFY_SUBTITLE_TEXT_CHANGED);
        if (texts.size() == before)
            return "-";
        EXPECT_EQ(texts.size(), before + 1);
        EXPECT_EQ(texts.back().url_type, ZURLTYPE_INVALID);
        EXPECT_EQ(texts.back().quality, -1);
        return texts.back().text(0);
    }

    TempDir dir;
    SyncClockManager clocks{nullptr};
    NotifyListenerCollection collection;
    NotifyRecorder recorder;
    NotifyRecorder decode_results;
    SubtitleDecoder decoder{nullptr};
    SubtitleSubRender render{&clocks, nullptr};
};

struct Step {
    long position;
    long start_time;
    const char *reported;  // "-": nothing
};

struct SequenceCase {
    const char *name;
    std::string srt;
    std::vector<Step> steps;
};

class SubRenderSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(SubRenderSequence, ReportsEachChangeOnce) {
    SubRenderRig rig;
    rig.load("en", GetParam().srt);
    // The steps share one rig, so each expected report depends on the text left by the step
    // before: the same position can give "A" or "-".
    for (const Step &step : GetParam().steps) {
        rig.play_at(step.position, step.start_time);
        EXPECT_EQ(rig.pass(), step.reported) << "at " << step.position << " (start " << step.start_time << ")";
    }
}

// An uncovered position reports "" only if a text was showing, hence "-" at 500 but "" at 2500 in
// the first case. With a start time of 1400 the cues are looked up at the difference: 2900 becomes
// 1500 and falls in A, 3900 becomes 2500 and falls in the gap.
INSTANTIATE_TEST_SUITE_P(
    Subtitle, SubRenderSequence,
    ::testing::Values(
        SequenceCase{"between_and_inside_cues", A_THEN_B,
                     {{500, 0, "-"}, {1500, 0, "A"}, {2500, 0, ""}, {3500, 0, "B"}, {4500, 0, ""}}},
        SequenceCase{"staying_in_a_cue", A_THEN_B, {{1000, 0, "A"}, {1500, 0, "-"}, {2000, 0, "-"}, {2001, 0, ""}}},
        SequenceCase{"straight_from_cue_to_cue", A_THEN_B, {{1500, 0, "A"}, {3500, 0, "B"}, {1500, 0, "A"}}},
        SequenceCase{"stream_start_time_is_taken_off", A_THEN_B,
                     {{1900, 1400, "-"}, {2900, 1400, "A"}, {3900, 1400, ""}, {4900, 1400, "B"}}},
        SequenceCase{"later_cue_over_a_long_one", A_OVER_B,
                     {{1000, 0, "A"}, {2500, 0, "B"}, {3500, 0, "A"}, {9000, 0, "-"}, {10500, 0, ""}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SubRender, WithoutAClockThePositionIsZero) {
    SubRenderRig rig;
    // Takes the main clock away again, so the lookup has to fall back to position 0, which the cue
    // starting at 0 covers.
    rig.clocks.set_main_clock(AUDIO, nullptr);
    rig.load("en", "1\n00:00:00,000 --> 00:00:01,000\nzero\n");
    EXPECT_EQ(rig.pass(), "zero");
    SubtitleSubRender alone(nullptr, nullptr);
    EXPECT_FALSE(alone.before_render()) << "no pool";
}

TEST(SubRender, ASecondSubtitleReplacesTheShownText) {
    SubRenderRig rig;
    rig.load("en", A_THEN_B);
    rig.play_at(1500);
    ASSERT_EQ(rig.pass(), "A");
    rig.load("fr", "1\n00:00:01,000 --> 00:00:02,000\nA-fr\n");
    auto changed = rig.recorder.of(NOTIFY_SUBTITLE_CHANGED);
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[1].text(0), "fr");
    // The clock still stands at 1500, so the new pool alone causes the change. The old text is
    // replaced by a single event, with no "" in between.
    EXPECT_EQ(rig.pass(), "A-fr");
    // One whose cues leave the position uncovered clears the old text.
    rig.load("de", "1\n00:00:05,000 --> 00:00:06,000\nDE\n");
    EXPECT_EQ(rig.pass(), "");
    EXPECT_EQ(rig.pass(), "-");
}

TEST(SubRender, APoolAfterStopIsDroppedUntilBoundAgain) {
    SubRenderRig rig;
    // 1500 lies inside A, so a "-" below can only mean that the render has no pool.
    rig.play_at(1500);
    rig.render.stop();
    rig.load("en", A_THEN_B);
    EXPECT_EQ(rig.recorder.count(NOTIFY_SUBTITLE_CHANGED), 0);
    EXPECT_EQ(rig.pass(), "-");
    rig.render.set_decode_operation(&rig.decoder);
    // Binding again does not bring back the pool that arrived while stopped; the file has to be
    // loaded once more.
    rig.load("en", A_THEN_B);
    EXPECT_EQ(rig.recorder.count(NOTIFY_SUBTITLE_CHANGED), 1);
    EXPECT_EQ(rig.pass(), "A");
    rig.render.stop();
    EXPECT_EQ(rig.pass(), "-") << "stop drops the pool";
}

TEST(SubtitleDecoder, ReportsEachParseAndHandsOverAPoolOnlyForAnOpenedFile) {
    SubRenderRig rig;
    rig.load("en", "1\n00:00:03,000 --> 00:00:04,000\nB\n\n2\n00:00:01,000 --> 00:00:02,000\nA\n");
    rig.play_at(1500);
    EXPECT_EQ(rig.pass(), "A") << "cues out of file order are found";
    // An empty file still opens, so it counts as parsed and its pool without cues replaces "en".
    // The missing file is reported with 0 and leaves that empty pool in place, which is why the
    // last pass clears A.
    rig.load("empty", "");
    rig.decoder.on_subtitle_load_complete("gone", (rig.dir.path() / "missing").string());

    std::vector<std::pair<std::string, int64_t>> parsed;
    for (const Notification &n : rig.decode_results.of(NOTIFY_SUBTITLE_DECODE_RESULT)) {
        parsed.emplace_back(n.text(0), n.number(1));
        EXPECT_EQ(n.url_type, ZURLTYPE_INVALID);
    }
    EXPECT_EQ(parsed, (std::vector<std::pair<std::string, int64_t>>{{"en", 1}, {"empty", 1}, {"gone", 0}}));
    std::vector<std::string> loaded;
    for (const Notification &n : rig.recorder.of(NOTIFY_SUBTITLE_CHANGED))
        loaded.push_back(n.text(0));
    EXPECT_EQ(loaded, (std::vector<std::string>{"en", "empty"})) << "an unopenable file gives no pool";
    EXPECT_EQ(rig.pass(), "") << "the empty subtitle has no cue";
}

}  // namespace
