// The player's control rules on real media: release from every state, the
// seek mode read at the seek, stale commands of an old pipeline or seek,
// and how module events become positions, ends and errors.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ohaudio/ohaudio_standin.h>

#include "eventually.h"
#include "input_server.h"
#include "recording_player.h"
#include "test_env.h"

namespace ZMedia::test {
namespace {

using S = PlayerStateEnum;

struct ReleaseCase {
    std::string name;
    // A fixture, a path on the test server ("/..."), or "" for no play.
    std::string media;
    std::function<void(RecordingPlayer &)> prepare;
    S release_in;
    std::vector<S> states;
};

void PrintTo(const ReleaseCase &c, std::ostream *out) { *out << c.name; }

const std::vector<ReleaseCase> &release_cases() {
    static const std::vector<ReleaseCase> table = {
        {"Init", "", [](RecordingPlayer &) {}, S::INIT, {S::INIT}},
        {"PrepareBlockedInItsOpen", "/hole.mp4", [](RecordingPlayer &) {}, S::PREPARE, {S::INIT, S::PREPARE}},
        {"FirstFramePause", "h264_aac_10s.mp4", [](RecordingPlayer &p) { p.set_start_action(1); },
         S::FIRST_FRAME_PAUSE, {S::INIT, S::PREPARE, S::FIRST_FRAME_PAUSE}},
        {"Playing", "h264_aac_10s.mp4", [](RecordingPlayer &) {}, S::PLAYING, {S::INIT, S::PREPARE, S::PLAYING}},
        {"Paused", "h264_aac_10s.mp4", [](RecordingPlayer &p) { p.at(S::PLAYING, 1, [](RecordingPlayer &q) { q.pause(); }); },
         S::PAUSED, {S::INIT, S::PREPARE, S::PLAYING, S::PAUSED}},
        {"PausedRender", "h264_aac_10s.mp4",
         [](RecordingPlayer &p) { p.at(S::PLAYING, 1, [](RecordingPlayer &q) { q.pause_render(); }); },
         S::PAUSED_RENDER, {S::INIT, S::PREPARE, S::PLAYING, S::PAUSED_RENDER}},
        {"Completed", "player_audio_2s.m4a", [](RecordingPlayer &) {}, S::COMPLETED,
         {S::INIT, S::PREPARE, S::PLAYING, S::COMPLETED}},
        {"Stopped", "h264_aac_10s.mp4", [](RecordingPlayer &p) { p.at(S::PLAYING, 1, [](RecordingPlayer &q) { q.stop(); }); },
         S::STOPPED, {S::INIT, S::PREPARE, S::PLAYING, S::STOPPED}},
        {"Mistake", "/gone.mp4", [](RecordingPlayer &) {}, S::MISTAKE, {S::INIT, S::PREPARE, S::MISTAKE}},
    };
    return table;
}

class ReleaseFrom : public ::testing::TestWithParam<ReleaseCase> {};

// The release is asked for as the state is entered; whatever was queued
// then never runs, and RELEASE and END come once each.
TEST_P(ReleaseFrom, EndsInReleaseAndEndOnce) {
    const ReleaseCase &c = GetParam();
    InputServer server(R"({"/hole.mp4": {"blackhole": true}, "/gone.mp4": {"status": 404}})", fixtures_dir());
    ASSERT_FALSE(server.url().empty());
    RecordingPlayer player;
    player.at(c.release_in, 1, [](RecordingPlayer &p) { p.release(); });
    ASSERT_TRUE(player.init());
    c.prepare(player);
    if (!c.media.empty())
        player.play(c.media[0] == '/' ? server.url() + c.media : fixture(c.media));
    ASSERT_TRUE(player.wait_state(S::END)) << describe(player.states());
    player.uninit();
    std::vector<S> expected = c.states;
    expected.push_back(S::RELEASE);
    expected.push_back(S::END);
    EXPECT_EQ(describe(player.states()), describe(expected));
}

INSTANTIATE_TEST_SUITE_P(Table, ReleaseFrom, ::testing::ValuesIn(release_cases()),
                         [](const auto &info) { return info.param.name; });

// A release that may come before INIT ran frees what there is; later calls
// post into a loop that has ended, and every thread of the player ends.
TEST(PlayerLifecycle, ReleaseRightAfterInitThenEveryCall) {
    const int threads_before = settled_thread_count();
    {
        RecordingPlayer player;
        ASSERT_TRUE(player.init());
        EXPECT_TRUE(player.release());
        EXPECT_FALSE(player.release());
        player.play(fixture("player_av_2s.mp4"));
        EXPECT_TRUE(player.seek(500));
        EXPECT_FALSE(player.stop());
        EXPECT_FALSE(player.pause());
        EXPECT_FALSE(player.resume());
        player.uninit();
        std::vector<S> states = player.states();
        ASSERT_GE(states.size(), 2u);
        EXPECT_EQ(describe({states.end() - 2, states.end()}), "RELEASE END");
        EXPECT_EQ(std::count(states.begin(), states.end(), S::RELEASE), 1);
        EXPECT_EQ(std::count(states.begin(), states.end(), S::PREPARE), 0);
        EXPECT_TRUE(player.uninit());
    }
    EXPECT_EQ(settled_thread_count(), threads_before);
}

// A seek mode set right before a seek holds for it: an accurate seek plays
// from the target, one that is not from the key frame before it (here the
// start, the only key frame).
struct SeekModeCase {
    std::string name;
    int mode;
    long min_heard_ms;
    long max_heard_ms;
};

void PrintTo(const SeekModeCase &c, std::ostream *out) { *out << c.name; }

class SeekMode : public ::testing::TestWithParam<SeekModeCase> {};

long heard_ms() {
    long heard = 0;
    for (const auto &capture : standin::ohaudio::captures())
        if (capture.sample_rate > 0 && capture.channels > 0)
            heard += static_cast<long>(capture.played_bytes / (2 * capture.channels) * 1000 / capture.sample_rate);
    return heard;
}

TEST_P(SeekMode, IsReadWhenTheSeekRuns) {
    const SeekModeCase &c = GetParam();
    standin::ohaudio::reset();
    RecordingPlayer player;
    ASSERT_TRUE(player.init());
    player.set_start_action(1);
    // Held on the first frame: nothing is heard before the seek.
    player.at(S::FIRST_FRAME_PAUSE, 1, [&c](RecordingPlayer &p) {
        p.set_seek_mode(c.mode);
        p.seek(1500);
    });
    player.at(S::FIRST_FRAME_PAUSE, 2, [](RecordingPlayer &p) { p.resume(); });
    player.play(fixture("player_av_onekey_2s.mp4"));
    ASSERT_TRUE(player.wait_state(S::COMPLETED)) << describe(player.states());
    player.uninit();
    const long heard = heard_ms();
    EXPECT_GE(heard, c.min_heard_ms);
    EXPECT_LE(heard, c.max_heard_ms);
}

INSTANTIATE_TEST_SUITE_P(Table, SeekMode,
                         ::testing::Values(SeekModeCase{"Accurate", 1, 300, 900},
                                           SeekModeCase{"KeyFrame", 0, 1700, 2300}),
                         [](const auto &info) { return info.param.name; });

// An end or a decoder error of the old pipeline, raised while the next play
// is being prepared, must not end the new play.
struct StaleCase {
    std::string name;
    std::function<void(RecordingPlayer &)> raise;
};

void PrintTo(const StaleCase &c, std::ostream *out) { *out << c.name; }

class StaleCommand : public ::testing::TestWithParam<StaleCase> {};

TEST_P(StaleCommand, OfTheOldPipelineDoesNothing) {
    RecordingPlayer player;
    ASSERT_TRUE(player.init());
    player.at(S::PLAYING, 1, [](RecordingPlayer &p) { p.play(fixture("h264_aac_10s.mp4")); });
    // Heard before the new prepare tore the old pipeline down.
    player.at(S::PREPARE, 2, GetParam().raise);
    player.play(fixture("h264_aac_10s.mp4"));
    ASSERT_TRUE(player.wait_state(S::PLAYING, 2)) << describe(player.states());
    ASSERT_TRUE(player.drain());
    EXPECT_EQ(describe(player.states()), "INIT PREPARE PLAYING PREPARE PLAYING");
    EXPECT_EQ(player.count(NOTIFY_COMMAND_NOT_ALLOWED), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StaleCommand,
    ::testing::Values(StaleCase{"AudioEnd", [](RecordingPlayer &p) { p.raise(AVMEDIA_TYPE_AUDIO, NOTIFY_AUDIO_RENDER_END); }},
                      StaleCase{"ReceiveError",
                                [](RecordingPlayer &p) {
                                    p.raise(AVMEDIA_TYPE_VIDEO, NOTIFY_DECODE_RECEIVE_FRAME_ERROR, 1, -5);
                                }},
                      StaleCase{"OpenError",
                                [](RecordingPlayer &p) { p.raise(AVMEDIA_TYPE_VIDEO, NOTIFY_DECODE_OPEN_CODEC_ERROR, 1); }}),
    [](const auto &info) { return info.param.name; });

// Seeks in quick succession end in PLAYING, none of them refused.
TEST(PlayerSeek, RapidSeeksEndInPlayingWithoutRefusals) {
    RecordingPlayer player;
    ASSERT_TRUE(player.init());
    player.at(S::PLAYING, 1, [](RecordingPlayer &p) {
        for (long position : {4000L, 1000L, 7000L, 2500L, 6000L})
            p.seek(position);
    });
    player.play(fixture("h264_aac_10s.mp4"));
    // A seek that comes while one runs replaces it: at least the last one ends.
    ASSERT_TRUE(player.wait_event(NOTIFY_SEEK_SUCCESS)) << describe(player.states());
    EXPECT_TRUE(eventually([&] { return player.drain() && player.states().back() == S::PLAYING; }))
        << describe(player.states());
    EXPECT_EQ(player.count(NOTIFY_COMMAND_NOT_ALLOWED), 0);
}

// The position follows the sound; the picture's progress counts only where
// there is no sound to follow.
TEST(PlayerNotify, PositionFollowsTheAudioUnlessItsDeviceFailed) {
    RecordingPlayer player;
    ASSERT_TRUE(player.init());
    player.set_start_action(1);
    player.play(fixture("h264_aac_10s.mp4"));
    ASSERT_TRUE(player.wait_state(S::FIRST_FRAME_PAUSE));
    ASSERT_TRUE(player.drain());
    auto reported = [&](int64_t position) {
        auto progress = player.events_of(NOTIFY_RENDER_PROGRESS);
        return std::count_if(progress.begin(), progress.end(),
                             [&](const PlayerEvent &e) { return e.numbers.at(0) == position; });
    };
    // Holding the first frame, the picture gives the position.
    player.raise(AVMEDIA_TYPE_VIDEO, NOTIFY_VIDEO_RENDER_PROGRESS, int64_t(111111));
    EXPECT_EQ(reported(111111), 1);
    player.resume();
    ASSERT_TRUE(player.wait_state(S::PLAYING));
    ASSERT_TRUE(player.drain());
    player.raise(AVMEDIA_TYPE_VIDEO, NOTIFY_VIDEO_RENDER_PROGRESS, int64_t(222222));
    player.raise(AVMEDIA_TYPE_AUDIO, NOTIFY_AUDIO_RENDER_PROGRESS, int64_t(333333));
    EXPECT_EQ(reported(222222), 0);
    EXPECT_EQ(reported(333333), 1);
    player.raise(AVMEDIA_TYPE_AUDIO, NOTIFY_AUDIO_DEVICE_START_RESULT, 0);
    player.raise(AVMEDIA_TYPE_VIDEO, NOTIFY_VIDEO_RENDER_PROGRESS, int64_t(444444));
    EXPECT_EQ(reported(444444), 1);
    // A new open clears the failed start.
    player.raise(AVMEDIA_TYPE_UNKNOWN, NOTIFY_STREAM_OPENED, int64_t(10000));
    player.raise(AVMEDIA_TYPE_VIDEO, NOTIFY_VIDEO_RENDER_PROGRESS, int64_t(555555));
    EXPECT_EQ(reported(555555), 0);
}

// After the audio device failed to start, the picture's end completes the
// play (no end of the sound will come).
TEST(PlayerNotify, VideoEndCompletesOnceTheAudioDeviceFailed) {
    RecordingPlayer player;
    ASSERT_TRUE(player.init());
    player.play(fixture("h264_aac_10s.mp4"));
    ASSERT_TRUE(player.wait_state(S::PLAYING));
    ASSERT_TRUE(player.drain());
    player.raise(AVMEDIA_TYPE_VIDEO, NOTIFY_VIDEO_RENDER_END);
    ASSERT_TRUE(player.drain());
    EXPECT_EQ(player.states().back(), S::PLAYING);
    player.raise(AVMEDIA_TYPE_AUDIO, NOTIFY_AUDIO_DEVICE_START_RESULT, 0);
    player.raise(AVMEDIA_TYPE_VIDEO, NOTIFY_VIDEO_RENDER_END);
    ASSERT_TRUE(player.wait_state(S::COMPLETED)) << describe(player.states());
}

// An input that fails for good reports it from its demux thread: that ends
// the play. The same report from an open on the loop is left to the state
// that opened (a prepare, a quality switch).
TEST(PlayerInput, AFailureForGoodOffTheLoopEndsThePlay) {
    RecordingPlayer player;
    ASSERT_TRUE(player.init());
    player.play(fixture("h264_aac_10s.mp4"));
    ASSERT_TRUE(player.wait_state(S::PLAYING));
    ASSERT_TRUE(player.drain());
    player.post_call([&player] {
        player.raise(AVMEDIA_TYPE_UNKNOWN, NOTIFY_STREAM_OPEN_ERROR, "http://h/a.mp4", -5);
    });
    ASSERT_TRUE(player.drain());
    EXPECT_EQ(player.states().back(), S::PLAYING);
    std::thread([&player] {
        player.raise(AVMEDIA_TYPE_UNKNOWN, NOTIFY_STREAM_OPEN_ERROR, "http://h/a.mp4", -5);
    }).join();
    ASSERT_TRUE(player.wait_state(S::MISTAKE)) << describe(player.states());
    ASSERT_TRUE(player.drain());
    EXPECT_EQ(describe(player.states()), "INIT PREPARE PLAYING MISTAKE");
    EXPECT_EQ(player.count(NOTIFY_STREAM_OPEN_ERROR), 2);
}

// Speeds the audio chain cannot take, and the speed in force, change nothing.
TEST(PlayerSpeed, RefusesWhatTheAudioChainCannotTake) {
    RecordingPlayer player;
    ASSERT_TRUE(player.init());
    EXPECT_FALSE(player.set_speed(1.0f));
    EXPECT_FALSE(player.set_speed(0.0f));
    EXPECT_FALSE(player.set_speed(-1.5f));
    EXPECT_FALSE(player.set_speed(std::nanf("")));
    EXPECT_TRUE(player.set_speed(1.5f));
    EXPECT_FALSE(player.set_speed(1.5f));
    ASSERT_TRUE(player.drain());
    auto changes = player.events_of(NOTIFY_SPEED_CHANGED);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].numbers.at(0), 1500);
}

// The end of the sound reports the duration as the last position, then
// completes; a video stream without packets in an input with sound does not.
TEST(PlayerNotify, AudioEndCompletesWithTheDuration) {
    RecordingPlayer player;
    ASSERT_TRUE(player.init());
    player.play(fixture("h264_aac_10s.mp4"));
    ASSERT_TRUE(player.wait_state(S::PLAYING));
    ASSERT_TRUE(player.drain());
    player.raise(AVMEDIA_TYPE_VIDEO, NOTIFY_STREAM_END_WITHOUT_PACKET);
    ASSERT_TRUE(player.drain());
    EXPECT_EQ(player.states().back(), S::PLAYING);
    player.raise(AVMEDIA_TYPE_AUDIO, NOTIFY_AUDIO_RENDER_END);
    ASSERT_TRUE(player.wait_state(S::COMPLETED));
    // The sound itself is still at its start: only the end reports the duration.
    auto progress = player.events_of(NOTIFY_RENDER_PROGRESS);
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(),
                            [](const PlayerEvent &e) { return e.numbers.at(0) == 10000; }));
}

// Decoder errors that end decoding end the play; a send error (decoding
// goes on without the packet) is only reported.
struct DecoderErrorCase {
    std::string name;
    NotifyType code;
    S final_state;
};

void PrintTo(const DecoderErrorCase &c, std::ostream *out) { *out << c.name; }

class DecoderError : public ::testing::TestWithParam<DecoderErrorCase> {};

TEST_P(DecoderError, EndsThePlayOnlyWhenDecodingEnded) {
    const DecoderErrorCase &c = GetParam();
    RecordingPlayer player;
    ASSERT_TRUE(player.init());
    player.play(fixture("h264_aac_10s.mp4"));
    ASSERT_TRUE(player.wait_state(S::PLAYING));
    ASSERT_TRUE(player.drain());
    player.raise(AVMEDIA_TYPE_VIDEO, c.code, 1, -22);
    ASSERT_TRUE(player.drain());
    EXPECT_EQ(player.states().back(), c.final_state) << describe(player.states());
    auto reported = player.events_of(c.code);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].numbers.size(), c.code == NOTIFY_DECODE_OPEN_CODEC_ERROR ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecoderError,
    ::testing::Values(DecoderErrorCase{"OpenFailed", NOTIFY_DECODE_OPEN_CODEC_ERROR, S::MISTAKE},
                      DecoderErrorCase{"ReceiveFailed", NOTIFY_DECODE_RECEIVE_FRAME_ERROR, S::MISTAKE},
                      DecoderErrorCase{"SendDroppedAPacket", NOTIFY_DECODE_SEND_PACKET_ERROR, S::PLAYING}),
    [](const auto &info) { return info.param.name; });

int64_t played_bytes() {
    int64_t played = 0;
    for (const auto &capture : standin::ohaudio::captures())
        played += capture.played_bytes;
    return played;
}

// Pauses and resumes in quick succession, while the buffering detector
// reports too: once the loop settles, the sound runs exactly when the player
// says it plays.
TEST(PlayerPause, RenderRunningFollowsThePlayerState) {
    standin::ohaudio::reset();
    RecordingPlayer player;
    ASSERT_TRUE(player.init());
    player.play(fixture("h264_aac_10s.mp4"));
    ASSERT_TRUE(player.wait_state(S::PLAYING));
    for (int round = 0; round < 20; ++round) {
        player.pause();
        player.resume();
    }
    player.pause();
    ASSERT_TRUE(player.drain());
    ASSERT_EQ(player.states().back(), S::PAUSED);
    // The device drains what it was given; then nothing more is played.
    ASSERT_TRUE(eventually([] {
        int64_t before = played_bytes();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return played_bytes() == before;
    }));
    const int64_t paused_at = played_bytes();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(played_bytes(), paused_at);
    player.resume();
    ASSERT_TRUE(player.drain());
    ASSERT_EQ(player.states().back(), S::PLAYING);
    EXPECT_TRUE(eventually([&] { return played_bytes() > paused_at; }));
}

// A play without sound after one with sound: the audio render keeps nothing
// of the last play's queues.
TEST(PlayerPlays, VideoOnlyAfterAudio) {
    RecordingPlayer player;
    ASSERT_TRUE(player.init());
    player.at(S::COMPLETED, 1, [](RecordingPlayer &p) { p.play(fixture("player_video_2s.mp4")); });
    player.play(fixture("player_audio_2s.m4a"));
    ASSERT_TRUE(player.wait_state(S::PLAYING, 2)) << describe(player.states());
    ASSERT_TRUE(player.drain());
    EXPECT_EQ(describe(player.states()), "INIT PREPARE PLAYING COMPLETED PREPARE PLAYING");
}

}  // namespace
}  // namespace ZMedia::test
