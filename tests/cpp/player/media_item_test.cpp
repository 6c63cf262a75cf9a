// Media items on real media: their own state machine, and the hand-over of
// their opened input to a player.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "eventually.h"
#include "input_server.h"
#include "recording_item.h"
#include "recording_player.h"
#include "test_env.h"

namespace ZMedia::test {
namespace {

using I = MediaItemStateEnum;
using S = PlayerStateEnum;

const char *ROUTES = R"({"/hole.mp4": {"blackhole": true}})";

struct ItemCase {
    std::string name;
    std::string media;
    // Registered before the start; the stop waits for the last state.
    std::vector<std::pair<I, RecordingItem::Action>> actions;
    bool stop_at_once;
    std::vector<I> states;
    // An open given up on request is reported by the input as failed; the
    // interruption itself (the error state's code) is not.
    std::vector<std::string> dispatched;
};

void PrintTo(const ItemCase &c, std::ostream *out) { *out << c.name; }

const std::vector<ItemCase> &item_cases() {
    static const std::vector<ItemCase> table = {
        {"StartOpensAndLoads", "player_av_2s.mp4", {}, false, {I::ITEM_PREPARE, I::ITEM_LOADING}, {"open"}},
        {"PauseAndResume",
         "player_av_2s.mp4",
         {{I::ITEM_LOADING, [](RecordingItem &i) { i.pause(); }}, {I::ITEM_PAUSE, [](RecordingItem &i) { i.resume(); }}},
         false,
         {I::ITEM_PREPARE, I::ITEM_LOADING, I::ITEM_PAUSE, I::ITEM_LOADING},
         {"open"}},
        {"UsedIsRefusedWhileLoading",
         "player_av_2s.mp4",
         {{I::ITEM_LOADING, [](RecordingItem &i) { i.used(); }}},
         false,
         {I::ITEM_PREPARE, I::ITEM_LOADING},
         {"open", "refused:MediaItemUsedChangeStateCommand:102"}},
        {"StopDuringABlockingOpen",
         "/hole.mp4",
         {{I::ITEM_PREPARE, [](RecordingItem &i) { i.stop(); }}},
         false,
         {I::ITEM_PREPARE, I::ITEM_ERROR, I::ITEM_STOP},
         {"open-error"}},
        {"StopRightAfterStart", "player_av_2s.mp4", {}, true, {I::ITEM_PREPARE, I::ITEM_ERROR, I::ITEM_STOP},
         {"open-error"}},
    };
    return table;
}

class ItemStates : public ::testing::TestWithParam<ItemCase> {};

TEST_P(ItemStates, FollowTheCalls) {
    const ItemCase &c = GetParam();
    InputServer server(ROUTES, fixtures_dir());
    ASSERT_FALSE(server.url().empty());
    const int threads_before = settled_thread_count();
    {
        RecordingItem item;
        for (const auto &action : c.actions)
            item.at(action.first, action.second);
        ASSERT_TRUE(item.start_on(c.media[0] == '/' ? server.url() + c.media : fixture(c.media)));
        EXPECT_FALSE(item.start_on(fixture(c.media[0] == '/' ? "player_av_2s.mp4" : c.media)));
        if (c.stop_at_once)
            item.stop();
        const I last = c.states.back();
        const int count = static_cast<int>(std::count(c.states.begin(), c.states.end(), last));
        ASSERT_TRUE(item.wait_state(last)) << describe(item.states());
        ASSERT_TRUE(eventually([&] {
            auto states = item.states();
            return std::count(states.begin(), states.end(), last) >= count;
        }));
        EXPECT_TRUE(eventually([&] { return item.dispatched().size() >= c.dispatched.size(); }));
        EXPECT_EQ(describe(item.states()), describe(c.states));
        EXPECT_EQ(item.dispatched(), c.dispatched);
        item.stop();
        ASSERT_TRUE(item.wait_state(I::ITEM_STOP));
        item.uninit();
    }
    // The loop ended its interrupter itself; the item's threads are gone.
    EXPECT_EQ(settled_thread_count(), threads_before);
}

INSTANTIATE_TEST_SUITE_P(Table, ItemStates, ::testing::ValuesIn(item_cases()),
                         [](const auto &info) { return info.param.name; });

struct HandOverCase {
    std::string name;
    // Before the hand-over, once the item loads.
    std::function<void(RecordingItem &)> before;
    I wait_for;
};

void PrintTo(const HandOverCase &c, std::ostream *out) { *out << c.name; }

class HandOver : public ::testing::TestWithParam<HandOverCase> {};

// An item that loads or holds its pre-buffered input gives it to the player,
// which plays it to its end; the item ends as used and can be handed over
// no more.
TEST_P(HandOver, FromALoadedItemPlays) {
    const HandOverCase &c = GetParam();
    RecordingItem item;
    ASSERT_TRUE(item.start_on(fixture("player_av_2s.mp4")));
    ASSERT_TRUE(item.wait_state(I::ITEM_LOADING));
    c.before(item);
    ASSERT_TRUE(item.wait_state(c.wait_for));
    RecordingPlayer player;
    ASSERT_TRUE(player.init());
    EXPECT_GT(player.play_media_item_impl(&item), 0);
    ASSERT_TRUE(player.wait_state(S::COMPLETED)) << describe(player.states());
    EXPECT_EQ(describe(player.states()), "INIT MEDIA_ITEM_PREPARE PLAYING COMPLETED");
    ASSERT_TRUE(item.wait_state(I::ITEM_USED)) << describe(item.states());
    EXPECT_EQ(player.play_media_item_impl(&item), 0);
    item.stop();
    item.uninit();
    const std::string states = describe(item.states());
    EXPECT_EQ(states.substr(states.size() - std::min<size_t>(states.size(), 16)), "PREPARE_USE USED") << states;
}

INSTANTIATE_TEST_SUITE_P(Table, HandOver,
                         ::testing::Values(HandOverCase{"Loading", [](RecordingItem &) {}, I::ITEM_LOADING},
                                           HandOverCase{"Paused", [](RecordingItem &i) { i.pause(); },
                                                        I::ITEM_PAUSE}),
                         [](const auto &info) { return info.param.name; });

// Whatever the item is told from its own loop as it accepts, the player's
// input stays the player's and plays to its end.
TEST(HandOverCalls, OnTheItemAtAcceptanceTouchNothingOfThePlayer) {
    RecordingItem item;
    item.at(I::ITEM_PREPARE_USE, [](RecordingItem &i) {
        i.resume();
        i.used();
        i.stop();
    });
    ASSERT_TRUE(item.start_on(fixture("player_av_2s.mp4")));
    ASSERT_TRUE(item.wait_state(I::ITEM_LOADING));
    RecordingPlayer player;
    ASSERT_TRUE(player.init());
    player.play_media_item_impl(&item);
    ASSERT_TRUE(player.wait_state(S::COMPLETED)) << describe(player.states());
    EXPECT_EQ(describe(player.states()), "INIT MEDIA_ITEM_PREPARE PLAYING COMPLETED");
}

// An item still opening refuses: its open is cut short, and the player opens
// a copy of its model itself.
TEST(HandOverRefused, WhileTheItemOpensThePlayerPreparesACopy) {
    InputServer server(ROUTES, fixtures_dir());
    RecordingItem item;
    ASSERT_TRUE(item.start_on(server.url() + "/hole.mp4"));
    ASSERT_TRUE(item.wait_state(I::ITEM_PREPARE));
    RecordingPlayer player;
    ASSERT_TRUE(player.init());
    player.play_media_item_impl(&item);
    ASSERT_TRUE(player.wait_state(S::PREPARE)) << describe(player.states());
    ASSERT_TRUE(item.wait_state(I::ITEM_DISCARD)) << describe(item.states());
    EXPECT_EQ(describe(item.states()), "PREPARE ERROR DISCARD");
    const auto dispatched = item.dispatched();
    EXPECT_NE(std::find(dispatched.begin(), dispatched.end(), "refused:MediaItemPrepareUseChangeStateCommand:105"),
              dispatched.end());
    player.stop();
    ASSERT_TRUE(player.wait_state(S::STOPPED));
    EXPECT_EQ(player.count(NOTIFY_COMMAND_NOT_ALLOWED), 0);
}

// A stopped item is not waited for: the player plays a copy of its model.
TEST(HandOverRefused, AStoppedItemIsNotWaitedFor) {
    RecordingItem item;
    ASSERT_TRUE(item.start_on(fixture("player_av_2s.mp4")));
    ASSERT_TRUE(item.wait_state(I::ITEM_LOADING));
    item.stop();
    ASSERT_TRUE(item.wait_state(I::ITEM_STOP));
    RecordingPlayer player;
    ASSERT_TRUE(player.init());
    EXPECT_GT(player.play_media_item_impl(&item), 0);
    ASSERT_TRUE(player.wait_state(S::COMPLETED)) << describe(player.states());
    EXPECT_EQ(describe(player.states()), "INIT PREPARE PLAYING COMPLETED");
    EXPECT_EQ(describe(item.states()), "PREPARE LOADING STOP");
}

// An item that holds no model (never started) is not played at all.
TEST(HandOverRefused, AnItemWithoutAModelDoesNothing) {
    RecordingItem item;
    RecordingPlayer player;
    ASSERT_TRUE(player.init());
    EXPECT_EQ(player.play_media_item_impl(&item), 0);
    EXPECT_EQ(player.play_media_item_impl(nullptr), 0);
    ASSERT_TRUE(player.drain());
    EXPECT_EQ(describe(player.states()), "INIT");
}

}  // namespace
}  // namespace ZMedia::test
