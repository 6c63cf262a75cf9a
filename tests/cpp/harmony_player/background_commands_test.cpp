/*
 * Runs the commands for entering the background and the foreground directly, without a player, and
 * checks which follow-up command each posts and how it changes the shared flags. Each table case
 * loads the flags, asks the command whether the state is allowed, executes it, and compares the
 * posted names and the flags with the expected ones. A second test covers the states in which both
 * commands are refused.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "capture_log.h"
#include "component/player/player_command/i_player_command_handler.h"
#include "harmony/player/z_harmony_player_modules.h"
#include "harmony/player_command/harmony_background_commands.h"

namespace ZMedia {
namespace {

using test::CaptureLog;
using S = PlayerStateEnum;

// Records names instead of running anything, so a posted command cannot change the flags under
// test.
class RecordingHandler : public IPlayerCommandHandler {
public:
    void post_low_priority(std::unique_ptr<IPlayerCommand> command) override {
        posted.push_back(command->name);
    }
    void post_high_priority(std::unique_ptr<IPlayerCommand> command) override {
        // The prefix makes a command posted at high priority differ from the plain names the cases
        // expect.
        posted.push_back("high:" + command->name);
    }
    std::vector<std::string> posted;
};

// A plain mirror of BackgroundFlags that lets a case be written as four values: play enabled, in
// background, paused by background, pause pending.
struct Flags {
    bool play_enable, in_background, paused_by_background, pending;
};

void set(BackgroundFlags &flags, const Flags &f) {
    flags.background_play_enable = f.play_enable;
    flags.in_background = f.in_background;
    flags.paused_by_background = f.paused_by_background;
    flags.background_pause_pending = f.pending;
}

Flags get(const BackgroundFlags &flags) {
    return {flags.background_play_enable, flags.in_background, flags.paused_by_background,
            flags.background_pause_pending};
}

struct Case {
    const char *what;
    bool foreground;
    S state;
    Flags before;
    const char *posted;  // "" for nothing
    Flags after;
};

// Going to the background while playing posts a pause and marks it pending. Returning with {false,
// false, true, true} while paused posts the play command and clears both marks, but if
// in_background is true again, nothing is posted and the marks stay for the next return.
TEST(HarmonyBackgroundCommands, ActOnTheStateTheyWereAskedAbout) {
    const Case cases[] = {
        {"background while playing", false, S::PLAYING, {false, true, false, false},
         "PauseRenderChangeStateCommand", {false, true, false, true}},
        {"background while seeking", false, S::SEEKING, {false, true, false, false},
         "PauseRenderChangeStateCommand", {false, true, false, true}},
        {"background while paused", false, S::PAUSED_RENDER, {false, true, false, false}, "",
         {false, true, false, false}},
        {"background with background play", false, S::PLAYING, {true, true, false, false}, "",
         {true, true, false, false}},
        {"background already left", false, S::PLAYING, {false, false, false, false}, "",
         {false, false, false, false}},
        {"foreground after a background pause", true, S::PAUSED_RENDER,
         {false, false, true, true}, "PlayingChangeStateCommand", {false, false, false, false}},
        {"foreground, gone back to the background", true, S::PAUSED_RENDER,
         {false, true, true, true}, "", {false, true, true, true}},
        {"foreground, user paused", true, S::PAUSED_RENDER, {false, false, false, false}, "",
         {false, false, false, false}},
        {"foreground, playing again", true, S::PLAYING, {false, false, true, true}, "",
         {false, false, false, false}},
        // A background pause a stop dropped left pending set: cleared here, so
        // a later pause of the user's is not taken for the background's.
        {"foreground, pause dropped by a stop", true, S::STOPPED, {false, false, false, true}, "",
         {false, false, false, false}},
        {"foreground with background play", true, S::PAUSED_RENDER, {true, false, true, true}, "",
         {true, false, false, false}},
    };
    CaptureLog log;
    // Stays at NONE throughout, so a command that read the state from here while executing would
    // not see the case's state.
    StateManager<PlayerStateEnum> state_manager(&log, S::NONE);
    std::atomic<int> serial{7};
    for (const Case &c : cases) {
        // Flags, platform and handler are new for each case, so nothing carries over from the one
        // before.
        BackgroundFlags flags;
        set(flags, c.before);
        ZHarmonyPlayerModules platform;
        RecordingHandler handler;
        std::unique_ptr<IPlayerCommand> command;
        if (c.foreground)
            command = std::make_unique<HarmonyEnterForegroundCommand>(&platform, &log, &flags, &state_manager,
                                                                      &serial, &handler, false);
        else
            command = std::make_unique<HarmonyEnterBackgroundCommand>(&log, &flags, &state_manager,
                                                                      &serial, &handler);
        // Needed before execute and not only as a check: this call is how the command learns the
        // state it then acts on.
        ASSERT_TRUE(command->is_allow_state(c.state)) << c.what;
        command->execute();
        std::vector<std::string> expected;
        if (*c.posted)
            expected.push_back(c.posted);
        // Comparing the whole list also catches a command posted twice or one posted where none is
        // due.
        EXPECT_EQ(handler.posted, expected) << c.what;
        Flags after = get(flags);
        // Compared field by field, so a failure shows which flag is wrong.
        EXPECT_EQ(after.play_enable, c.after.play_enable) << c.what;
        EXPECT_EQ(after.in_background, c.after.in_background) << c.what;
        EXPECT_EQ(after.paused_by_background, c.after.paused_by_background) << c.what;
        EXPECT_EQ(after.pending, c.after.pending) << c.what;
    }
}

TEST(HarmonyBackgroundCommands, RefusedBeforeInitAndAfterRelease) {
    CaptureLog log;
    StateManager<PlayerStateEnum> state_manager(&log, S::NONE);
    std::atomic<int> serial{0};
    BackgroundFlags flags;
    RecordingHandler handler;
    HarmonyEnterBackgroundCommand background(&log, &flags, &state_manager, &serial, &handler);
    ZHarmonyPlayerModules platform;
    HarmonyEnterForegroundCommand foreground(&platform, &log, &flags, &state_manager, &serial, &handler, false);
    // The same two command objects are asked in turn, so a refusal must depend on the state passed
    // in.
    for (S state : {S::NONE, S::END, S::RELEASE}) {
        EXPECT_FALSE(background.is_allow_state(state));
        EXPECT_FALSE(foreground.is_allow_state(state));
    }
    EXPECT_EQ(background.name, "HarmonyEnterBackgroundCommand");
    EXPECT_EQ(foreground.name, "HarmonyEnterForegroundCommand");
}

}  // namespace
}  // namespace ZMedia
