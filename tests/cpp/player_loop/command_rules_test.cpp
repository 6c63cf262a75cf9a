/*
 * Checks in which player states each command kind may run, using a hand-written table of kinds,
 * names and state numbers. The parameterised test brings a player into one state, posts one probe
 * for each table row and waits for the low queue to empty. It then compares the journal with the
 * table: a probe either ran or was refused, and was freed in both cases. A second test pins the
 * state names to the numbers the table relies on.
 */
#include <set>

#include <gtest/gtest.h>

#include "loop_fixture.h"

namespace ZMedia::test {
namespace {

using K = PlayerCommandKind;

// Builds the complement, so a rule can list the few states that refuse. With states 0 to 13,
// all_but({11, 13}) gives 0 to 10 and 12, and all_but({}) gives every state.
std::set<int> all_but(std::set<int> excluded) {
    std::set<int> states;
    for (int state = 0; state < PLAYER_STATE_COUNT; ++state)
        if (!excluded.count(state))
            states.insert(state);
    return states;
}

struct Rule {
    K kind;
    // Must equal the name the command itself carries, because probes without a tag journal under
    // that name and refusals report it.
    const char *name;
    // State numbers; a state missing here means the test expects a refusal in it.
    std::set<int> allowed;
};

// Every command kind with the states (by number) it may run in.
const std::vector<Rule> &expected_rules() {
    // Built on the first call and kept for the whole run, so references to its rows stay valid.
    static const std::vector<Rule> rules = {
        {K::INIT_CHANGE_STATE, "InitChangeStateCommand", {0}},
        {K::PREPARE_CHANGE_STATE, "PrepareChangeStateCommand", all_but({11, 13})},
        {K::MEDIA_ITEM_PREPARE_CHANGE_STATE, "PlayerMediaItemPrepareChangeStateCommand", all_but({11, 13})},
        {K::CHECK_MEDIA_ITEM, "PlayerCheckMediaItemCommand", all_but({11, 13})},
        {K::PLAYING_CHANGE_STATE, "PlayingChangeStateCommand", {2, 3, 5, 6, 8, 12}},
        {K::STOP_CHANGE_STATE, "StopChangeStateCommand", {2, 3, 4, 5, 6, 7, 8, 9, 10, 12}},
        {K::FIRST_FRAME_PAUSE_CHANGE_STATE, "FirstFramePauseChangeStateCommand", {2, 8, 12}},
        {K::PAUSE_CHANGE_STATE, "PauseChangeStateCommand", {4}},
        {K::PAUSE_RENDER_CHANGE_STATE, "PauseRenderChangeStateCommand", {4}},
        {K::COMPLETE_CHANGE_STATE, "CompleteChangeStateCommand", {2, 4, 8}},
        {K::SEEK_CHANGE_STATE, "SeekChangeStateCommand", {3, 4, 5, 6, 7, 8}},
        {K::END_CHANGE_STATE, "EndChangeStateCommand", {9}},
        {K::ERROR_CHANGE_STATE, "ErrorChangeStateCommand", all_but({0, 11})},
        {K::RELEASE_CHANGE_STATE, "PlayerReleaseChangeStateCommand", all_but({0, 11})},
        {K::SWITCH_QUALITY_START, "PlayerSwitchQualityStartCommand", {0, 3, 4, 5, 6, 9, 12}},
        {K::SWITCH_QUALITY_IMMEDIATELY, "PlayerSwitchQualityImmediatelyCommand", {0, 3, 4, 5, 6, 9, 12}},
        {K::SWITCH_QUALITY_END, "PlayerSwitchQualityEndCommand", {0, 3, 4, 5, 6, 8, 9, 10, 12}},
        {K::CHANGE_SPEED, "ChangeSpeedCommand", all_but({})},
        {K::INPUT_STREAM_CHANGE_SERIAL, "PlayerInputStreamChangeSerialCommand", all_but({})},
        {K::CHANGE_CANVAS_RENDER_ENVIROMENT, "HarmonyChangeScreenRenderEnviromentCommand", all_but({})},
        {K::CHANGE_VIDEO_TRANSFORM_PARAMS, "ChangeVideoTransformParamsCommand", all_but({9, 10})},
        {K::SYNCH_RENDER_SIZE, "SynchRenderSizeCommand", all_but({0, 11, 13})},
        {K::CHANGE_RENDER_RATIO, "ChangeRenderRatioCommand", all_but({0, 11, 13})},
        {K::ENTER_FOREGROUND, "HarmonyEnterForegroundCommand", all_but({0, 11, 13})},
        {K::ENTER_BACKGROUND, "HarmonyEnterBackgroundCommand", all_but({0, 11, 13})},
        {K::CHANGE_START_ACTION, "ChangeStartActionCommand", all_but({0, 11})},
        {K::CHANGE_SUBTITLE, "ChangeSubtitleCommand", all_but({0, 9, 11})},
        {K::CHANGE_SUBTITLE_ENABLE, "ChangeSubtitleEnableCommand", all_but({0, 9, 11})},
        {K::CHANGE_DECODER_TYPE, "ChangeDecoderTypeCommand", all_but({0, 9, 11})},
        {K::CHANGE_SEEK_MODE, "ChangeSeekModeCommand", all_but({0, 9, 11})},
        {K::CHANGE_VOLUME, "ChangeVolumeCommand", all_but({0, 9, 11})},
        {K::CHANGE_MUTE, "ChangeMuteCommand", all_but({0, 9, 11})},
        {K::CHANGE_AUDIO_DATA_CALLBACK_ENABLE, "ChangeAudioDataCallbackEnableCommand", all_but({0, 9, 11})},
    };
    return rules;
}

class CommandRulesTest : public ::testing::TestWithParam<int> {};

// Every command kind, taken by the loop in the state under test: it runs, or
// is refused with one 90000 carrying its name and the state number.
TEST_P(CommandRulesTest, EveryKindRunsOrIsRefusedWithItsNameAndTheState) {
    const PlayerStateEnum state = static_cast<PlayerStateEnum>(GetParam());
    // Stops when a command kind has been added without a row here. A kind listed twice would be
    // posted twice and fail the counts of 1 below.
    ASSERT_EQ(expected_rules().size(), static_cast<size_t>(PLAYER_COMMAND_KIND_COUNT));
    // Declared before the player so that it is destroyed after it: the loop still writes here
    // while the player shuts down.
    Journal journal;
    TestPlayer player(journal);
    auto post_probes = [&] {
        // Probes only write to the journal when they run, so even the state-changing kinds leave
        // the state alone and all rows meet the same one. Serial 0 keeps them from being dropped
        // as stale.
        for (const Rule &rule : expected_rules())
            player.post_low_priority(std::make_unique<ProbeCommand>(journal, rule.kind, 0));
    };
    if (state == PlayerStateEnum::NONE) {
        // Queued before the init command, so they are taken in NONE.
        post_probes();
        ASSERT_TRUE(player.init());
    } else {
        ASSERT_TRUE(player.init());
        // Goes into the same low queue ahead of the probes, so the state is reached before the
        // first probe is taken.
        player.post_low_priority(move_to(player, state));
        post_probes();
    }
    // The drain command is of a kind allowed in every state, so it gets through even in END or
    // RELEASE.
    ASSERT_TRUE(drain_low(player));

    for (const Rule &rule : expected_rules()) {
        SCOPED_TRACE(rule.name);
        std::string name = rule.name;
        // For example, PAUSE_CHANGE_STATE is allowed only in 4, so in state 6 the journal must
        // hold "refused:PauseChangeStateCommand:6" once and no run entry.
        std::string refusal = "refused:" + name + ":" + std::to_string(GetParam());
        if (rule.allowed.count(GetParam())) {
            EXPECT_EQ(journal.count("run:" + name), 1);
            EXPECT_EQ(journal.count(refusal), 0);
        } else {
            EXPECT_EQ(journal.count("run:" + name), 0);
            EXPECT_EQ(journal.count(refusal), 1);
        }
        // The loop owns a posted command and must free it exactly once, whether it ran or was
        // refused.
        EXPECT_EQ(journal.count("freed:" + name), 1);
    }
    // A refusal with the wrong key or argument count is journaled under this prefix; rfind from
    // position 0 matches only at the start of the event.
    for (const std::string &event : journal.events())
        EXPECT_NE(event.rfind("refused-badly:", 0), 0u) << event;
}

INSTANTIATE_TEST_SUITE_P(AllStates, CommandRulesTest, ::testing::Range(0, PLAYER_STATE_COUNT),
                         [](const ::testing::TestParamInfo<int> &info) {
                             // gtest needs a unique, non-empty suffix for each parameter; state 4
                             // gives "PLAYING".
                             return std::string(get_player_state_name(static_cast<PlayerStateEnum>(info.param)));
                         });

TEST(PlayerStateNames, NamesFollowTheValues) {
    // Indexed by state number, so the order matters and each value below PLAYER_STATE_COUNT needs
    // an entry.
    const char *names[] = {"NONE",    "INIT",    "PREPARE", "FIRST_FRAME_PAUSE", "PLAYING",
                           "PAUSED",  "PAUSED_RENDER", "COMPLETED", "SEEKING", "STOPPED",
                           "MISTAKE", "END", "MEDIA_ITEM_PREPARE", "RELEASE"};
    for (int value = 0; value < PLAYER_STATE_COUNT; ++value)
        EXPECT_STREQ(get_player_state_name(static_cast<PlayerStateEnum>(value)), names[value]);
    // The first value past the end and the one before the start must both give an empty string,
    // not a null pointer.
    EXPECT_STREQ(get_player_state_name(static_cast<PlayerStateEnum>(14)), "");
    EXPECT_STREQ(get_player_state_name(static_cast<PlayerStateEnum>(-1)), "");
}

}  // namespace
}  // namespace ZMedia::test
