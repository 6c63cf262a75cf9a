// The player played end to end on real media: each scenario drives the
// facade from the states it reaches and must give one exact state sequence.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input_server.h"
#include "recording_player.h"
#include "test_env.h"

namespace ZMedia::test {
namespace {

using S = PlayerStateEnum;

// One server for every scenario that plays over HTTP.
const char *ROUTES = R"({
    "/hole.mp4": {"blackhole": true},
    "/gone.mp4": {"status": 404},
    "/streamed.ts": {"file": "in_av.ts", "chunked": true}
})";

// An action tied to one entry into a state: the test hands each step to at() as it stands, so the
// action runs when the player enters that state for the nth time.
struct Step {
    S state;
    // Counted from 1. PauseAndResume enters PLAYING twice, and with 1 only the first entry pauses;
    // the second is left to run on to COMPLETED instead of pausing again.
    int nth;
    std::function<void(RecordingPlayer &)> action;
};

// Rows of the table are brace-initialised by position, so a new or moved field has to be matched
// in every row.
struct Scenario {
    std::string name;
    // A fixture name, or a path on the test server when it starts with "/".
    std::string media;
    // Called between init() and play(), the place for settings the play must already find, such as
    // the start action.
    std::function<void(RecordingPlayer &)> before_play;
    std::vector<Step> steps;
    // Every state from INIT on, before the release.
    std::vector<S> states;
    // Each of these must be reported at least once; their order and any further codes are not
    // checked.
    std::vector<NotifyType> codes;
};

// Stands in where a scenario has nothing to set. The test calls before_play without checking it,
// and an empty std::function would throw.
void nothing(RecordingPlayer &) {}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<Scenario> &scenarios() {
    static const std::vector<Scenario> table = {
        {"AudioAndVideoToCompleted", "player_av_2s.mp4", nothing, {},
         {S::INIT, S::PREPARE, S::PLAYING, S::COMPLETED}, {NOTIFY_STREAM_OPENED, NOTIFY_RENDER_PROGRESS}},
        {"AudioOnlyToCompleted", "player_audio_2s.m4a", nothing, {},
         {S::INIT, S::PREPARE, S::PLAYING, S::COMPLETED}, {NOTIFY_STREAM_OPENED, NOTIFY_RENDER_PROGRESS}},
        {"OverHttpToCompleted", "/player_av_2s.mp4", nothing, {},
         {S::INIT, S::PREPARE, S::PLAYING, S::COMPLETED}, {NOTIFY_STREAM_OPENED}},
        {"StartActionHoldsTheFirstFrameUntilResumed", "player_av_2s.mp4",
         [](RecordingPlayer &p) { p.set_start_action(1); },
         {{S::FIRST_FRAME_PAUSE, 1, [](RecordingPlayer &p) { p.resume(); }}},
         {S::INIT, S::PREPARE, S::FIRST_FRAME_PAUSE, S::PLAYING, S::COMPLETED}, {}},
        {"PauseAndResume", "player_av_2s.mp4", nothing,
         {{S::PLAYING, 1, [](RecordingPlayer &p) { p.pause(); }},
          {S::PAUSED, 1, [](RecordingPlayer &p) { p.resume(); }}},
         {S::INIT, S::PREPARE, S::PLAYING, S::PAUSED, S::PLAYING, S::COMPLETED}, {}},
        {"PauseRenderAndResumeRender", "player_av_2s.mp4", nothing,
         {{S::PLAYING, 1, [](RecordingPlayer &p) { p.pause_render(); }},
          {S::PAUSED_RENDER, 1, [](RecordingPlayer &p) { p.resume_render(); }}},
         {S::INIT, S::PREPARE, S::PLAYING, S::PAUSED_RENDER, S::PLAYING, S::COMPLETED}, {}},
        {"SeekFromPlaying", "player_av_2s.mp4", nothing,
         {{S::PLAYING, 1, [](RecordingPlayer &p) { p.seek(1000); }}},
         {S::INIT, S::PREPARE, S::PLAYING, S::SEEKING, S::PLAYING, S::COMPLETED}, {NOTIFY_SEEK_SUCCESS}},
        {"SeekFromPausedHoldsTheNewPosition", "player_av_2s.mp4", nothing,
         {{S::PLAYING, 1, [](RecordingPlayer &p) { p.pause(); }},
          {S::PAUSED, 1, [](RecordingPlayer &p) { p.seek(500); }},
          {S::FIRST_FRAME_PAUSE, 1, [](RecordingPlayer &p) { p.resume(); }}},
         {S::INIT, S::PREPARE, S::PLAYING, S::PAUSED, S::SEEKING, S::FIRST_FRAME_PAUSE, S::PLAYING, S::COMPLETED},
         {NOTIFY_SEEK_SUCCESS}},
        {"SeekFromCompletedPlaysAgain", "player_av_2s.mp4", nothing,
         {{S::COMPLETED, 1, [](RecordingPlayer &p) { p.seek(1000); }}},
         {S::INIT, S::PREPARE, S::PLAYING, S::COMPLETED, S::SEEKING, S::PLAYING, S::COMPLETED},
         {NOTIFY_SEEK_SUCCESS}},
        {"SeekFromCompletedThatFailsStaysCompleted", "/streamed.ts", nothing,
         {{S::COMPLETED, 1, [](RecordingPlayer &p) { p.seek(1000); }}},
         {S::INIT, S::PREPARE, S::PLAYING, S::COMPLETED, S::SEEKING, S::COMPLETED}, {NOTIFY_SEEK_FAILED}},
        {"StopInStoppedRunsAgain", "h264_aac_10s.mp4", nothing,
         {{S::PLAYING, 1, [](RecordingPlayer &p) { p.stop(); }}, {S::STOPPED, 1, [](RecordingPlayer &p) { p.stop(); }}},
         {S::INIT, S::PREPARE, S::PLAYING, S::STOPPED, S::STOPPED}, {}},
        {"StopDuringABlockingOpen", "/hole.mp4", nothing, {{S::PREPARE, 1, [](RecordingPlayer &p) { p.stop(); }}},
         {S::INIT, S::PREPARE, S::MISTAKE, S::STOPPED}, {}},
        {"MissingOverHttp", "/gone.mp4", nothing, {}, {S::INIT, S::PREPARE, S::MISTAKE}, {NOTIFY_STREAM_OPEN_ERROR}},
        {"NoSupportedStream", "codec_unsupported.ts", nothing, {}, {S::INIT, S::PREPARE, S::MISTAKE},
         {NOTIFY_CODEC_NOT_SUPPORTED}},
    };
    return table;
}

// GoogleTest finds this by argument lookup and prints the name in messages instead of the raw
// bytes of the struct.
void PrintTo(const Scenario &scenario, std::ostream *out) { *out << scenario.name; }

class PlayerScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(PlayerScenario, GivesItsStateSequence) {
    const Scenario &scenario = GetParam();
    // Declared before the player, so it is destroyed after it and outlives any connection the
    // player still holds.
    InputServer server(ROUTES, fixtures_dir());
    // With an empty address "/gone.mp4" would become a local path, and its scenario could reach
    // MISTAKE without any HTTP.
    ASSERT_FALSE(server.url().empty());
    RecordingPlayer player;
    // Registered before init(), so that no state can be entered before its step is known.
    for (const Step &step : scenario.steps)
        player.at(step.state, step.nth, step.action);
    ASSERT_TRUE(player.init());
    scenario.before_play(player);
    const std::string url =
        scenario.media[0] == '/' ? server.url() + scenario.media : fixture(scenario.media);
    player.play(url);

    const S last = scenario.states.back();
    // The last state may also occur earlier. SeekFromCompletedPlaysAgain lists COMPLETED twice, so
    // the wait is for the second one; waiting for the first would compare the states before the
    // seek had played out.
    const int last_count = static_cast<int>(std::count(scenario.states.begin(), scenario.states.end(), last));
    ASSERT_TRUE(player.wait_state(last, last_count)) << describe(player.states());
    // Anything that would follow wrongly has a moment to show.
    ASSERT_TRUE(player.drain());
    // Compared as text, so a failure shows both sequences in full; a missing, extra or swapped
    // state fails.
    EXPECT_EQ(describe(player.states()), describe(scenario.states));
    for (NotifyType code : scenario.codes)
        EXPECT_GE(player.count(code), 1) << code;
    // A refused command would not always show in the states, so refusals are counted separately.
    EXPECT_EQ(player.count(NOTIFY_COMMAND_NOT_ALLOWED), 0);

    player.release();
    player.uninit();
    // Read only after uninit(), with no wait for END: both closing states must have been recorded
    // by the time it returns.
    std::vector<S> all = player.states();
    // Stepping back two from the end of a shorter vector would be undefined behaviour.
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(describe({all.end() - 2, all.end()}), "RELEASE END");
    // The check of the tail alone would accept RELEASE RELEASE END.
    EXPECT_EQ(std::count(all.begin(), all.end(), S::RELEASE), 1);
}

// The name becomes the last part of the test's name, as in
// Table/PlayerScenario.GivesItsStateSequence/PauseAndResume, so it must be unique in the table and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, PlayerScenario, ::testing::ValuesIn(scenarios()),
                         [](const auto &info) { return info.param.name; });

}  // namespace
}  // namespace ZMedia::test
