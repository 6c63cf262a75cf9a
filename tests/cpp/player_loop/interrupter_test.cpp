#include <condition_variable>
#include <thread>

#include <gtest/gtest.h>

#include "loop_fixture.h"

namespace ZMedia::test {
namespace {

// A request that must not hit is given this long to do harm.
constexpr std::chrono::milliseconds NO_HIT_WINDOW{150};

struct InterruptCase {
    const char *name;
    int running_serial;
    int request_serial;
    bool hits;
};

void PrintTo(const InterruptCase &c, std::ostream *out) {
    *out << "running " << c.running_serial << ", request " << c.request_serial;
}

class InterrupterCaseTest : public ::testing::TestWithParam<InterruptCase> {};

// Only a command in execution with a non-zero serial below the request is hit.
TEST_P(InterrupterCaseTest, HitsOnlyASmallerNonZeroSerial) {
    const InterruptCase &c = GetParam();
    PlayerCommandInterrupter interrupter;
    interrupter.start();
    auto probe = std::make_shared<BlockingProbe>();
    BlockingCommand command(c.running_serial, probe);
    interrupter.on_command_before_execute(&command);
    interrupter.post_interrupt_current_command(c.request_serial);
    EXPECT_EQ(probe->wait_interrupted(c.hits ? WAIT_LIMIT : NO_HIT_WINDOW), c.hits);
    interrupter.on_command_after_execute(&command);
    interrupter.stop();
    EXPECT_EQ(probe->interrupts(), c.hits ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Serials, InterrupterCaseTest,
                         ::testing::Values(InterruptCase{"Older", 6, 7, true},
                                           InterruptCase{"Same", 7, 7, false},
                                           InterruptCase{"Newer", 8, 7, false},
                                           InterruptCase{"SerialZero", 0, 7, false}),
                         [](const ::testing::TestParamInfo<InterruptCase> &info) {
                             return std::string(info.param.name);
                         });

// A request consumed while nothing executes does not reach a command taken later.
TEST(Interrupter, RequestWithoutACommandHasNoLaterEffect) {
    PlayerCommandInterrupter interrupter;
    interrupter.start();
    interrupter.post_interrupt_current_command(7);
    // Time for the thread to consume the request while nothing runs.
    std::this_thread::sleep_for(NO_HIT_WINDOW);
    auto probe = std::make_shared<BlockingProbe>();
    BlockingCommand later(6, probe);
    interrupter.on_command_before_execute(&later);
    EXPECT_FALSE(probe->wait_interrupted(NO_HIT_WINDOW));
    interrupter.post_interrupt_current_command(7);
    EXPECT_TRUE(probe->wait_interrupted(WAIT_LIMIT));
    interrupter.on_command_after_execute(&later);
}

// Through the player: a newer serial cuts the running command short; a serial-0
// command is never interrupted.
TEST(Interrupter, NewerSerialCutsTheRunningCommandShort) {
    Journal journal;
    TestPlayer player(journal);
    ASSERT_TRUE(player.init());
    auto running = std::make_shared<BlockingProbe>();
    player.post_low_priority(std::make_unique<BlockingCommand>(player.raise_serial(), running));
    ASSERT_TRUE(running->wait_running());
    player.raise_serial();
    EXPECT_TRUE(running->wait_interrupted(WAIT_LIMIT));
    ASSERT_TRUE(drain_low(player));

    auto immune = std::make_shared<BlockingProbe>();
    player.post_low_priority(std::make_unique<BlockingCommand>(0, immune));
    ASSERT_TRUE(immune->wait_running());
    player.raise_serial();
    EXPECT_FALSE(immune->wait_interrupted(NO_HIT_WINDOW));
    immune->let_go();
    ASSERT_TRUE(drain_low(player));
}

}  // namespace
}  // namespace ZMedia::test
