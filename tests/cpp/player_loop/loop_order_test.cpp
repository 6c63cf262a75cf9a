#include <gtest/gtest.h>

#include "loop_fixture.h"

namespace ZMedia::test {
namespace {

using K = PlayerCommandKind;

std::vector<std::string> runs(const Journal &journal) {
    std::vector<std::string> order;
    for (const std::string &event : journal.events())
        if (event.rfind("run:", 0) == 0)
            order.push_back(event.substr(4));
    return order;
}

class LoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(player_.init());
        ASSERT_TRUE(drain_low(player_));
    }

    std::unique_ptr<ProbeCommand> probe(const std::string &tag, int serial = 0,
                                        K kind = K::CHANGE_SPEED) {
        return std::make_unique<ProbeCommand>(journal_, kind, serial, tag);
    }

    Journal journal_;
    TestPlayer player_{journal_};
};

TEST_F(LoopTest, InitEntersInitFromNoneWithoutAnExit) {
    EXPECT_EQ(journal_.events(), (std::vector<std::string>{"changed:1", "enter:1"}));
    EXPECT_EQ(player_.manager()->get_current_state(), PlayerStateEnum::INIT);
    EXPECT_EQ(player_.manager()->get_previous_state(), PlayerStateEnum::NONE);
}

// The idle loop waits on both queues at once: a high command alone wakes it.
TEST_F(LoopTest, IdleLoopWakesForAHighCommand) {
    auto reached = std::make_shared<std::promise<void>>();
    std::future<void> done = reached->get_future();
    player_.post_high_priority(std::make_unique<CallCommand>([reached] { reached->set_value(); }));
    EXPECT_EQ(done.wait_for(WAIT_LIMIT), std::future_status::ready);
}

// High commands overtake low ones queued while the loop was busy; each queue
// keeps its order.
TEST_F(LoopTest, HighCommandsOvertakeQueuedLowOnes) {
    Gate gate;
    player_.post_low_priority(gate.command());
    ASSERT_TRUE(gate.wait_entered());
    player_.post_low_priority(probe("low1"));
    player_.post_low_priority(probe("low2"));
    player_.post_high_priority(probe("high1"));
    player_.post_high_priority(probe("high2"));
    gate.open();
    ASSERT_TRUE(drain_low(player_));
    EXPECT_EQ(runs(journal_), (std::vector<std::string>{"high1", "high2", "low1", "low2"}));
}

// A follow-up posted high from inside a command runs before the low commands
// that were already waiting.
TEST_F(LoopTest, HighFollowUpRunsBeforeWaitingLowCommands) {
    Gate gate;
    player_.post_low_priority(gate.command());
    ASSERT_TRUE(gate.wait_entered());
    player_.post_low_priority(std::make_unique<CallCommand>([this] {
        journal_.add("run:first");
        player_.post_high_priority(probe("follow-up"));
    }));
    player_.post_low_priority(probe("waiting"));
    gate.open();
    ASSERT_TRUE(drain_low(player_));
    EXPECT_EQ(runs(journal_), (std::vector<std::string>{"first", "follow-up", "waiting"}));
}

// Commands of an older serial are dropped without a refusal, before their
// state is even looked at; commands of serial 0 always pass.
TEST_F(LoopTest, StaleSerialsAreDroppedAndSerialZeroAlwaysRuns) {
    int first = player_.raise_serial();
    Gate gate;
    player_.post_low_priority(gate.command());
    ASSERT_TRUE(gate.wait_entered());
    player_.post_low_priority(probe("stale", first));
    player_.post_low_priority(probe("stale-refusable", first, K::PAUSE_CHANGE_STATE));
    int second = player_.raise_serial();
    player_.post_low_priority(probe("current", second));
    player_.post_low_priority(probe("no-serial", 0));
    player_.post_high_priority(probe("no-serial-high", 0));
    gate.open();
    ASSERT_TRUE(drain_low(player_));

    EXPECT_EQ(runs(journal_), (std::vector<std::string>{"no-serial-high", "current", "no-serial"}));
    EXPECT_EQ(journal_.count("freed:stale"), 1);
    EXPECT_EQ(journal_.count("freed:stale-refusable"), 1);
    for (const std::string &event : journal_.events())
        EXPECT_EQ(event.rfind("refused", 0), std::string::npos) << event;
    int dropped_lines = 0;
    for (const auto &line : player_.log()->lines())
        if (line.second.find("serial_not_match_command=ChangeSpeedCommand") != std::string::npos ||
            line.second.find("serial_not_match_command=PauseChangeStateCommand") != std::string::npos)
            ++dropped_lines;
    EXPECT_EQ(dropped_lines, 2);
}

// Refused in PAUSED_RENDER: exactly one 90000 with the name and state 6.
TEST_F(LoopTest, RefusalIsReportedOnceWithTheStateNumber) {
    player_.post_low_priority(move_to(player_, PlayerStateEnum::PAUSED_RENDER));
    player_.post_low_priority(probe("", 0, K::PAUSE_CHANGE_STATE));
    ASSERT_TRUE(drain_low(player_));
    EXPECT_EQ(journal_.count("refused:PauseChangeStateCommand:6"), 1);
    EXPECT_EQ(journal_.count("run:PauseChangeStateCommand"), 0);
}

// The state copy other threads read follows every change.
TEST_F(LoopTest, StateCopyFollowsTheMachine) {
    player_.post_low_priority(move_to(player_, PlayerStateEnum::SEEKING));
    player_.post_low_priority(move_to(player_, PlayerStateEnum::SEEKING));
    ASSERT_TRUE(drain_low(player_));
    EXPECT_EQ(player_.state_copy(), 8);
    EXPECT_EQ(player_.manager()->get_previous_state(), PlayerStateEnum::SEEKING);
}

}  // namespace
}  // namespace ZMedia::test
