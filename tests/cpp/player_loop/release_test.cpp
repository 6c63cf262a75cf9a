#include <dirent.h>

#include <thread>

#include <gtest/gtest.h>

#include "eventually.h"
#include "loop_fixture.h"

namespace ZMedia::test {
namespace {

using K = PlayerCommandKind;

int thread_count() {
    int count = 0;
    if (DIR *tasks = opendir("/proc/self/task")) {
        while (dirent *entry = readdir(tasks))
            if (entry->d_name[0] != '.')
                ++count;
        closedir(tasks);
    }
    return count;
}

// The thread count once it came down to `expected`, or the last one seen:
// a joined thread may still be listed for a moment while the kernel reaps it.
int thread_count_down_to(int expected) {
    int count = thread_count();
    eventually([&] { return (count = thread_count()) <= expected; }, 5000);
    return count;
}

class ReleaseTest : public ::testing::TestWithParam<int> {};

// Whatever the state, release drops the queued commands unrun (each frees what
// it owns), then RELEASE and END run once each and nothing runs after them.
TEST_P(ReleaseTest, DropsQueuedCommandsThenRunsReleaseAndEndOnce) {
    const PlayerStateEnum state = static_cast<PlayerStateEnum>(GetParam());
    const std::string number = std::to_string(GetParam());
    Journal journal;
    auto player = std::make_unique<TestPlayer>(journal);
    Gate gate;
    if (state == PlayerStateEnum::NONE) {
        // Taken before the init command, which then stays queued.
        player->post_high_priority(gate.command());
        ASSERT_TRUE(player->init());
    } else {
        ASSERT_TRUE(player->init());
        player->post_low_priority(move_to(*player, state));
        player->post_low_priority(gate.command());
    }
    ASSERT_TRUE(gate.wait_entered());
    journal.add("gate");
    player->post_low_priority(std::make_unique<ProbeCommand>(journal, K::CHANGE_SPEED, 0, "low"));
    player->post_high_priority(std::make_unique<ProbeCommand>(journal, K::ERROR_CHANGE_STATE, 0, "high"));
    EXPECT_TRUE(player->release());
    EXPECT_FALSE(player->release());
    gate.open();
    EXPECT_TRUE(player->uninit());

    // Posted after the end: never run, freed with the player.
    player->post_high_priority(std::make_unique<ProbeCommand>(journal, K::CHANGE_SPEED, 0, "late"));
    std::vector<std::string> ending = {"gate", "freed:high", "freed:low"};
    if (state != PlayerStateEnum::NONE)
        ending.push_back("exit:" + number);
    for (const char *event : {"changed:13", "enter:13", "exit:13", "changed:11", "enter:11"})
        ending.push_back(event);
    EXPECT_EQ(journal.events_from("gate"), ending);
    EXPECT_TRUE(player->uninit());
    player.reset();
    EXPECT_EQ(journal.count("freed:late"), 1);
    EXPECT_EQ(journal.count("run:late"), 0);
}

INSTANTIATE_TEST_SUITE_P(AllStates, ReleaseTest, ::testing::Range(0, PLAYER_STATE_COUNT),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return std::string(get_player_state_name(static_cast<PlayerStateEnum>(info.param)));
                         });

// Release interrupts the command in execution, so a blocking command does not
// hold the end back.
TEST(Release, InterruptsTheRunningCommand) {
    Journal journal;
    TestPlayer player(journal);
    ASSERT_TRUE(player.init());
    ASSERT_TRUE(drain_low(player));
    auto running = std::make_shared<BlockingProbe>();
    player.post_low_priority(std::make_unique<BlockingCommand>(player.raise_serial(), running));
    ASSERT_TRUE(running->wait_running());
    EXPECT_TRUE(player.release());
    EXPECT_TRUE(running->wait_interrupted(WAIT_LIMIT));
    EXPECT_TRUE(player.uninit());
    EXPECT_EQ(journal.count("enter:11"), 1);
}

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Let runtime helper threads (sanitizers) start before counting.
        std::thread([] {}).join();
        threads_before_ = thread_count();
    }
    int threads_before_ = 0;
    Journal journal_;
};

TEST_F(LifecycleTest, UninitBringsTheThreadCountBack) {
    {
        TestPlayer player(journal_);
        ASSERT_TRUE(player.init());
        ASSERT_TRUE(drain_low(player));
        EXPECT_EQ(thread_count(), threads_before_ + 2);
        EXPECT_TRUE(player.release());
        EXPECT_TRUE(player.uninit());
        EXPECT_EQ(thread_count_down_to(threads_before_), threads_before_);
    }
    EXPECT_EQ(thread_count_down_to(threads_before_), threads_before_);
}

// uninit without release releases first instead of waiting for ever.
TEST_F(LifecycleTest, UninitWithoutReleaseReleasesFirst) {
    TestPlayer player(journal_);
    ASSERT_TRUE(player.init());
    EXPECT_TRUE(player.uninit());
    EXPECT_EQ(journal_.count("enter:13"), 1);
    EXPECT_EQ(journal_.count("enter:11"), 1);
    EXPECT_FALSE(player.release());
    EXPECT_TRUE(player.uninit());
    EXPECT_EQ(journal_.count("enter:11"), 1);
    EXPECT_EQ(thread_count_down_to(threads_before_), threads_before_);
    int uninit_lines = 0;
    for (const auto &line : player.log()->lines())
        if (line.first == BaseLog::LOG_LEVEL_INFO && line.second.find("player uninit") != std::string::npos)
            ++uninit_lines;
    EXPECT_EQ(uninit_lines, 2);
}

// After release, init starts nothing; uninit then has nothing to wait for.
TEST_F(LifecycleTest, InitAfterReleaseIsRefusedAndStartsNothing) {
    TestPlayer player(journal_);
    EXPECT_TRUE(player.release());
    EXPECT_FALSE(player.init());
    EXPECT_EQ(thread_count_down_to(threads_before_), threads_before_);
    EXPECT_TRUE(player.uninit());
    EXPECT_TRUE(player.uninit());
    EXPECT_TRUE(journal_.events().empty());
}

TEST_F(LifecycleTest, ReleaseFreesThePlayedModel) {
    TestPlayer player(journal_);
    player.model() = std::make_unique<MediaModel>(nullptr, nullptr, false, player.log());
    ASSERT_TRUE(player.init());
    EXPECT_TRUE(player.uninit());
    EXPECT_EQ(player.model(), nullptr);
}

TEST_F(LifecycleTest, SecondInitIsRefused) {
    TestPlayer player(journal_);
    ASSERT_TRUE(player.init());
    EXPECT_FALSE(player.init());
    ASSERT_TRUE(drain_low(player));
    EXPECT_EQ(journal_.count("enter:1"), 1);
    EXPECT_EQ(thread_count(), threads_before_ + 2);
}

}  // namespace
}  // namespace ZMedia::test
