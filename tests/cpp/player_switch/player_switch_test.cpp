// The player's quality switches: the rows of its notification dispatch that
// carry them, its requests, and playbacks that switch, heard through the
// audio stand-in.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "component/player/player_command/switch_quality_commands.h"
#include "drawn_index.h"
#include "ohaudio/ohaudio_standin.h"
#include "sound_lag.h"
#include "switch_player.h"
#include "test_env.h"

namespace ZMedia::test {
namespace {

namespace audio = standin::ohaudio;
using Pending = std::map<int, URLType>;

// One notification and all it may cause: the switches pending before it, the dispatcher call, the
// posted commands and the switches pending after it.
struct DispatchRow {
    const char *name;
    Pending before;
    std::function<void(SwitchPlayer &)> raise;
    // The dispatcher call it makes ("" for none) with its values after the URL type.
    std::string operation;
    std::vector<int64_t> key;
    std::vector<int64_t> numbers;
    // Each entry is the priority followed by the command's name, in posting order.
    std::vector<std::string> posted;
    Pending after;
};

// A quality change ends every pending serial up to its own: the video row reports 4, so 3 goes and
// 5 stays, while the audio row reports 5 and both 3 and 5 go. Failed and cancelled remove only the
// equal serial, so 6 survives the failure of 5. In the reconnect rows the result decides: -5 posts
// nothing, 0 posts the serial command.
const DispatchRow DISPATCH_ROWS[] = {
    {"StartIsPending", {}, [](SwitchPlayer &p) { p.raise_switch(ZVIDEO, 360, NOTIFY_QUALITY_SWITCH_START, 180, 5, 0); },
     "on_quality_switch_start_notify", {ZVIDEO}, {180, 360, 5}, {}, {{5, ZVIDEO}}},
    {"VideoChangedEndsEveryEarlierSwitch", {{3, ZAUDIO_AND_VIDEO}, {5, ZVIDEO}},
     [](SwitchPlayer &p) { p.raise_switch(ZAUDIO_AND_VIDEO, 0, NOTIFY_VIDEO_QUALITY_CHANGED, 180, 360, 4); },
     "on_quality_video_changed_notify", {ZAUDIO_AND_VIDEO}, {180, 360, 4}, {}, {{5, ZVIDEO}}},
    {"AudioChangedEndsItsSwitch", {{3, ZAUDIO_AND_VIDEO}, {5, ZVIDEO}},
     [](SwitchPlayer &p) { p.raise_switch(ZAUDIO_AND_VIDEO, 0, NOTIFY_AUDIO_QUALITY_CHANGED, 180, 360, 5); },
     "on_quality_audio_changed_notify", {ZAUDIO_AND_VIDEO}, {180, 360, 5}, {}, {}},
    {"FailedEndsThatSwitchOnly", {{5, ZAUDIO_AND_VIDEO}, {6, ZAUDIO}},
     [](SwitchPlayer &p) { p.raise_switch(ZAUDIO_AND_VIDEO, 360, NOTIFY_QUALITY_SWITCH_FAILED, 180, 5); },
     "on_quality_switch_failed_notify", {ZAUDIO_AND_VIDEO}, {180, 360, 5}, {}, {{6, ZAUDIO}}},
    {"CancelledEndsThatSwitchOnly", {{5, ZAUDIO_AND_VIDEO}, {6, ZAUDIO}},
     [](SwitchPlayer &p) { p.raise_switch(ZAUDIO_AND_VIDEO, 360, NOTIFY_QUALITY_SWITCH_CANCELED, 180, 6); },
     "on_quality_switch_canceld_notify", {ZAUDIO_AND_VIDEO}, {180, 360, 6}, {}, {{5, ZAUDIO_AND_VIDEO}}},
    {"RetryLater", {{5, ZAUDIO_AND_VIDEO}},
     [](SwitchPlayer &p) { p.raise_switch(ZAUDIO_AND_VIDEO, 360, NOTIFY_QUALITY_SWITCH_RETRY_LATER); },
     "on_quality_switch_retry_later", {ZAUDIO_AND_VIDEO, 360}, {}, {}, {{5, ZAUDIO_AND_VIDEO}}},
    {"AppliedPostsTheEndHigh", {{5, ZAUDIO_AND_VIDEO}},
     [](SwitchPlayer &p) {
         // The casts keep both values 64 bits wide; bare literals would be passed as int. Serial 5
         // stays pending here, since applying a switch does not end it.
         p.raise_switch(ZAUDIO_AND_VIDEO, 180, NOTIFY_QUALITY_SWITCH_APPLIED, 5, int64_t(9000), int64_t(7000));
     },
     "", {}, {}, {"high PlayerSwitchQualityEndCommand"}, {{5, ZAUDIO_AND_VIDEO}}},
    {"ReconnectFailedPostsNothing", {},
     [](SwitchPlayer &p) { p.raise_switch(ZVIDEO, 0, NOTIFY_STREAM_RECONNECT_END, "http://h/l.flv", -5, 2, -1); },
     "on_stream_connect_end_notify", {ZVIDEO, 0}, {-5, 2}, {}, {}},
    {"ReconnectedPostsTheSerialFirst", {},
     [](SwitchPlayer &p) { p.raise_switch(ZVIDEO, 0, NOTIFY_STREAM_RECONNECT_END, "http://h/l.flv", 0, 3, 7); },
     "on_stream_connect_end_notify", {ZVIDEO, 0}, {0, 3}, {"low PlayerInputStreamChangeSerialCommand"}, {}},
};

class Dispatch : public ::testing::TestWithParam<DispatchRow> {};

// Results are read right after the raise without waiting, so the dispatch has to be complete when
// raise returns.
TEST_P(Dispatch, ReachesItsOperationPendingSwitchesAndCommands) {
    const DispatchRow &row = GetParam();
    SwitchPlayer player;
    // The starting state is built with real start notifications, one for each pending serial, so
    // these rows also rely on StartIsPending holding.
    for (const auto &[quality_serial, url_type] : row.before)
        player.raise_switch(url_type, 360, NOTIFY_QUALITY_SWITCH_START, 180, quality_serial, 0);
    ASSERT_EQ(player.pending_switches(), row.before);
    // The start notifications above have left events of their own. Only the events past this count
    // belong to the row.
    size_t events_before = player.events().size();
    row.raise(player);
    std::vector<PlayerEvent> events = player.events();
    events.erase(events.begin(), events.begin() + static_cast<long>(events_before));
    // An empty operation is a check too: the dispatcher must then hear nothing at all.
    if (row.operation.empty()) {
        EXPECT_TRUE(events.empty());
    } else {
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].operation, row.operation);
        EXPECT_EQ(events[0].user_type, "main");
        EXPECT_EQ(events[0].key, row.key);
        EXPECT_EQ(events[0].numbers, row.numbers);
    }
    // Unlike the events, the posted commands are not trimmed, so this also requires that the start
    // notifications posted none.
    EXPECT_EQ(player.posted(), row.posted);
    EXPECT_EQ(player.pending_switches(), row.after);
}

// The row's name becomes part of the test's name, so it must be unique in the table and hold no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Table, Dispatch, ::testing::ValuesIn(DISPATCH_ROWS),
                         [](const auto &info) { return std::string(info.param.name); });

// A request for sound and video at 540, made while the given switches are pending.
struct RequestCase {
    const char *name;
    Pending pending;
    bool immediately;
    bool accepted;
    // Null only where accepted is false: the test builds a std::string from it for accepted
    // requests, which needs a real string.
    const char *posted;
};

// Only a pending switch that carries sound turns a seamless request away: ZVIDEO at serial 4 lets
// it through, ZAUDIO or ZAUDIO_AND_VIDEO does not. An immediate request is taken in either case.
const RequestCase REQUEST_CASES[] = {
    {"SeamlessWithNothingPending", {}, false, true, "low PlayerSwitchQualityStartCommand"},
    {"SeamlessBehindAVideoSwitch", {{4, ZVIDEO}}, false, true, "low PlayerSwitchQualityStartCommand"},
    {"SeamlessBehindASwitchWithSound", {{4, ZAUDIO_AND_VIDEO}}, false, false, nullptr},
    {"SeamlessBehindAnAudioSwitch", {{4, ZAUDIO}}, false, false, nullptr},
    {"ImmediateBehindASwitchWithSound", {{4, ZAUDIO_AND_VIDEO}}, true, true,
     "low PlayerSwitchQualityImmediatelyCommand"},
};

class Request : public ::testing::TestWithParam<RequestCase> {};

TEST_P(Request, IsPostedOrRetriedLater) {
    const RequestCase &c = GetParam();
    SwitchPlayer player;
    for (const auto &[quality_serial, url_type] : c.pending)
        player.raise_switch(url_type, 360, NOTIFY_QUALITY_SWITCH_START, 180, quality_serial, 0);
    EXPECT_EQ(player.switch_quality("main", ZAUDIO_AND_VIDEO, 540, c.immediately), c.accepted);
    // The two outcomes exclude each other: an accepted request posts one command and raises no
    // retry, a refused one posts nothing and raises exactly one retry, whose key repeats the
    // requested URL type and quality.
    if (c.accepted) {
        EXPECT_EQ(player.posted(), std::vector<std::string>{c.posted});
        EXPECT_TRUE(player.operations("on_quality_switch_retry_later").empty());
    } else {
        EXPECT_TRUE(player.posted().empty());
        auto retry = player.operations("on_quality_switch_retry_later");
        ASSERT_EQ(retry.size(), 1u);
        EXPECT_EQ(retry[0].key, (std::vector<int64_t>{ZAUDIO_AND_VIDEO, 540}));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Request, ::testing::ValuesIn(REQUEST_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

struct RealPositionCase {
    long current;
    long old_end;
    long new_first;
    long real;
};

// At 5000 playback has not reached 7000, so the new first position stands. Once it is passed, or
// is -1, the result lies 1000 after the current position: 7500 gives 8500, 8000 gives 9000 and
// 3000 gives 4000.
TEST(SwitchEnd, RealPositionIsTheNewFirstUnlessPlaybackPassedIt) {
    for (const RealPositionCase &c : {RealPositionCase{5000, 9000, 7000, 7000}, RealPositionCase{8000, 9000, 7000, 9000},
                                      RealPositionCase{7500, 9000, 7000, 8500}, RealPositionCase{3000, 9000, -1, 4000}})
        EXPECT_EQ(PlayerSwitchQualityEndCommand::real_switch_position(c.current, c.old_end, c.new_first), c.real)
            << c.current << " " << c.old_end << " " << c.new_first;
}

// The base distance is 8000, and each pending switch adds 7000: 1000 + 8000 + 2 * 7000 = 23000.
// The last case would reach 50000 + 8000 + 7000 = 65000 and is cut to the duration, 60000.
TEST(SwitchStart, PositionLeavesSevenSecondsMorePerPendingSwitchUpToTheDuration) {
    EXPECT_EQ(PlayerSwitchQualityStartCommand::switch_position(1000, 60000, 0), 9000);
    EXPECT_EQ(PlayerSwitchQualityStartCommand::switch_position(1000, 60000, 2), 23000);
    EXPECT_EQ(PlayerSwitchQualityStartCommand::switch_position(50000, 60000, 1), 60000);
}

// Without an input (a stopped player) a request only fails.
TEST(SwitchRequest, WithoutAnInputOnlyFails) {
    // The two kinds of request post different commands, so each gets a fresh player and has to
    // fail by itself.
    for (bool immediately : {false, true}) {
        SwitchPlayer player;
        ASSERT_TRUE(player.init());
        player.play(switch_fixture(180));
        ASSERT_TRUE(player.wait_state(PlayerStateEnum::PLAYING));
        player.stop();
        ASSERT_TRUE(player.wait_state(PlayerStateEnum::STOPPED));
        // The request still returns true, because it is only posted here; the failure arrives
        // later as an event, which has to be awaited before the operations are read.
        ASSERT_TRUE(player.switch_quality("main", ZAUDIO_AND_VIDEO, 360, immediately));
        ASSERT_TRUE(player.wait_event(NOTIFY_QUALITY_SWITCH_FAILED));
        auto failed = player.operations("on_quality_switch_failed_notify");
        ASSERT_EQ(failed.size(), 1u);
        // The order is old quality, requested quality, serial, as in the dispatch table. Old
        // quality and serial are both -1 here, and no pending entry is left behind.
        EXPECT_EQ(failed[0].numbers, (std::vector<int64_t>{-1, 360, -1}));
        EXPECT_TRUE(player.pending_switches().empty());
    }
}

// The switch events the dispatcher got, for failure messages.
std::string switch_events(const SwitchPlayer &player) {
    std::string out;
    for (const PlayerEvent &event : player.events()) {
        // Both bounds are kept: 11004 and 40014 are printed, 11003 and 40015 are not. Progress
        // reports are left out wherever their code lies.
        if (event.code < 11004 || event.code == NOTIFY_RENDER_PROGRESS || event.code > 40014)
            continue;
        out += std::to_string(event.code);
        for (int64_t number : event.numbers)
            out += " " + std::to_string(number);
        out += "; ";
    }
    return out;
}

// Loudness of the captured sound in 10 ms windows, from the first loud one on.
std::vector<bool> loud_windows(const audio::Capture &capture) {
    const auto *samples = reinterpret_cast<const int16_t *>(capture.bytes.data());
    size_t count = capture.bytes.size() / 2;
    // Counted in samples over all channels: 48000 Hz in stereo gives 48000 * 2 / 100 = 960
    // samples, which is 10 ms.
    size_t window = static_cast<size_t>(capture.sample_rate * capture.channels / 100);
    std::vector<bool> loud;
    // A window of 0, as an unset sample rate gives, must not enter the loop, since `at` would
    // never advance. An incomplete last window is dropped.
    for (size_t at = 0; window && at + window <= count; at += window) {
        int peak = 0;
        for (size_t i = at; i < at + window; ++i)
            peak = std::max(peak, std::abs(int(samples[i])));
        bool is_loud = peak > 4000;
        // Quiet windows are skipped until the first loud one and recorded from then on.
        if (is_loud || !loud.empty())
            loud.push_back(is_loud);
    }
    // With the quiet end trimmed as well, any false left in the result is a gap between loud
    // windows. A capture without loud sound gives an empty vector.
    while (!loud.empty() && !loud.back())
        loud.pop_back();
    return loud;
}

class Playback : public ::testing::Test {
protected:
    void SetUp() override {
        audio::reset();
        audio::Settings settings;
        settings.capture_to_memory = true;
        audio::configure(settings);
        ASSERT_TRUE(player.init());
    }
    void TearDown() override {
        player.uninit();
        audio::reset();
    }
    // Starts at `start` ms with 180 as the first of three qualities. It returns after the first
    // audio quality report, so tests wait for the second one to see their own switch.
    void play(long start, URLType url_type = ZAUDIO_AND_VIDEO) {
        player.play_media_model_impl(
            rendition_model({{switch_fixture(180), 180}, {switch_fixture(360), 360}, {switch_fixture(540), 540}},
                            player.get_base_log(), false, url_type),
            start, false);
        ASSERT_TRUE(player.wait_state(PlayerStateEnum::PLAYING));
        // The first block's quality is only recorded.
        ASSERT_TRUE(player.wait_event(NOTIFY_AUDIO_QUALITY_CHANGED));
    }
    // The sound between the first and the last loud window has no gap, and
    // lies at one constant lag behind the reference decode of the sweep all
    // through, for at least `played_ms`.
    void expect_sound_follows_the_reference(long played_ms) {
        auto captures = audio::captures();
        ASSERT_FALSE(captures.empty());
        // The newest capture is the one checked, should there be more than one.
        const audio::Capture &capture = captures.back();
        std::vector<bool> loud = loud_windows(capture);
        // More than 100 windows of 10 ms, so at least a second of sound is needed before the
        // checks below mean anything.
        ASSERT_GT(loud.size(), 100u);
        for (size_t i = 0; i < loud.size(); ++i)
            ASSERT_TRUE(loud[i]) << "silent at " << i * 10 << " ms";
        ASSERT_EQ(capture.format, AUDIOSTREAM_SAMPLE_S16LE);
        std::vector<int16_t> played(capture.bytes.size() / 2);
        std::memcpy(played.data(), capture.bytes.data(), played.size() * 2);
        // Decoded at the captured rate and channel count, so that samples can be compared
        // directly. The 180 rendition serves as reference for the part after the switch too, which
        // requires all renditions to carry the same sound.
        std::vector<int16_t> reference = decode_reference(switch_fixture(180), capture.sample_rate, capture.channels);
        ASSERT_FALSE(reference.empty());
        std::vector<double> lags =
            sound_lags(played, reference, capture.sample_rate, capture.channels, Sweep{200, 80}, 200);
        // There is one lag for each 200 ms, so a played_ms of 2500 needs at least 13 of them.
        ASSERT_GE(static_cast<long>(lags.size()) * 200, played_ms);
        auto [low, high] = std::minmax_element(lags.begin(), lags.end());
        // The size of the lag does not matter, only its spread: sound skipped or repeated at the
        // switch, say 10 ms of it, would shift all later lags by that much and exceed 1 ms.
        EXPECT_LE(*high - *low, 1.0) << "lag from " << *low << " to " << *high << " ms";
    }

    SwitchPlayer player;
};

TEST_F(Playback, SeamlessSwitchTakesOverAtItsPositionWithoutASilentWindow) {
    play(3000);
    ASSERT_TRUE(player.switch_quality("main", ZAUDIO_AND_VIDEO, 360, false));
    ASSERT_TRUE(player.wait_event(NOTIFY_AUDIO_QUALITY_CHANGED, 2));
    auto started = player.operations("on_quality_switch_start_notify");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].numbers[0], 180);
    EXPECT_EQ(started[0].numbers[1], 360);
    auto changed = player.operations("on_quality_audio_changed_notify");
    ASSERT_EQ(changed.size(), 2u);
    // The change must carry the serial that the start announced; that ties the report to this
    // switch.
    EXPECT_EQ(changed[1].numbers, (std::vector<int64_t>{180, 360, started[0].numbers[2]}));
    std::vector<std::string> posted = player.posted();
    // Playback posts other commands as well, so the end command is searched for instead of
    // comparing the whole list.
    EXPECT_NE(std::find(posted.begin(), posted.end(), "high PlayerSwitchQualityEndCommand"), posted.end());
    EXPECT_TRUE(player.pending_switches().empty()) << switch_events(player);
    // A second of the new quality, then the sound from 3 s on is checked.
    const int64_t switched_at = player.last_position();
    ASSERT_TRUE(player.wait_position(switched_at + 1000));
    // Read before the stop, so that it does not exceed what was really played and can serve as a
    // lower bound below.
    const int64_t stopped_at = player.last_position();
    player.stop();
    ASSERT_TRUE(player.wait_state(PlayerStateEnum::STOPPED));
    EXPECT_TRUE(player.operations("on_quality_switch_failed_notify").empty());
    // Playback began at 3000, and 500 ms are allowed for sound not captured: stopping at 9500
    // demands 6000 ms of matching sound, or 30 lags.
    expect_sound_follows_the_reference(stopped_at - 3000 - 500);
}

TEST_F(Playback, ImmediateSwitchPlaysTheNewQualityAtOnce) {
    play(0);
    ASSERT_TRUE(player.switch_quality("main", ZAUDIO_AND_VIDEO, 540, true));
    ASSERT_TRUE(player.wait_event(NOTIFY_AUDIO_QUALITY_CHANGED, 2));
    auto changed = player.operations("on_quality_audio_changed_notify");
    EXPECT_EQ(changed[1].numbers[0], 180);
    EXPECT_EQ(changed[1].numbers[1], 540);
    EXPECT_TRUE(player.pending_switches().empty()) << switch_events(player);
    // A seamless one afterwards is taken: nothing with sound is pending.
    ASSERT_TRUE(player.switch_quality("main", ZAUDIO_AND_VIDEO, 360, false));
    // The immediate switch has already raised one start, so the second belongs to this request.
    ASSERT_TRUE(player.wait_event(NOTIFY_QUALITY_SWITCH_START, 2));
    player.stop();
    ASSERT_TRUE(player.wait_state(PlayerStateEnum::STOPPED));
}

// Sound alone: the audio render's report of the new quality ends the switch,
// so the next seamless one is taken instead of being told to retry later.
TEST_F(Playback, AnAudioOnlySwitchEndsAndTheNextSeamlessOneIsTaken) {
    play(3000, ZAUDIO);
    ASSERT_TRUE(player.switch_quality("main", ZAUDIO, 360, false));
    ASSERT_TRUE(player.wait_event(NOTIFY_AUDIO_QUALITY_CHANGED, 2));
    auto started = player.operations("on_quality_switch_start_notify");
    ASSERT_EQ(started.size(), 1u);
    auto changed = player.operations("on_quality_audio_changed_notify");
    // This change is reported without any video, and its serial again has to be the one from the
    // start.
    EXPECT_EQ(changed[1].numbers, (std::vector<int64_t>{180, 360, started[0].numbers[2]}));
    EXPECT_TRUE(player.pending_switches().empty()) << switch_events(player);
    ASSERT_TRUE(player.switch_quality("main", ZAUDIO, 540, false));
    ASSERT_TRUE(player.wait_event(NOTIFY_QUALITY_SWITCH_START, 2));
    // Checked only after the second start has arrived, when the request has been both accepted and
    // run.
    EXPECT_TRUE(player.operations("on_quality_switch_retry_later").empty());
    player.stop();
    ASSERT_TRUE(player.wait_state(PlayerStateEnum::STOPPED));
}

}  // namespace
}  // namespace ZMedia::test
