/*
 * Plays a short local audio fixture through a real ZHarmonyPlayer and compares the whole list of
 * state numbers it reported with the expected one. The test class hands a RecordingSink to the
 * player and keeps a raw pointer to it, which the tests poll because reports arrive while the test
 * thread waits. A test waits for a state before it gives the command that depends on it, so the
 * recorded sequence is exact. A state left out of a list, or one listed twice, is therefore part
 * of what is checked.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/model/media_model.h"
#include "eventually.h"
#include "harmony/player/z_harmony_player.h"
#include "recording_sink.h"
#include "test_env.h"

namespace ZMedia {
namespace {

using test::eventually;
using test::RecordingSink;

// The list and its element are handed to the model as raw pointers; nothing here deletes them.
std::unique_ptr<MediaModel> audio_model(BaseLog *log) {
    auto streams = new std::list<StreamElement *>();
    streams->push_back(new StreamElement(static_cast<URLType>(1), 0, test::fixture("player_audio_2s.m4a"),
                                         "main", true, "", "", VIDEO_RENDER_TYPE_PLAIN,
                                         StreamElement::URL_METHOD_DEFAULT, log));
    return std::make_unique<MediaModel>(streams, nullptr, false, log);
}

class HarmonyPlayerPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<RecordingSink>();
        // Taken before the move, since the unique_ptr is empty afterwards. The tests read through
        // this pointer even after uninit(), so the sink has to live as long as the player object.
        sink_ = owned.get();
        player_ = std::make_unique<ZHarmonyPlayer>(std::move(owned), "", 2);
        ASSERT_TRUE(player_->init());
    }
    // A test that already called uninit() gets a second call here.
    void TearDown() override { player_->uninit(); }

    // Looks at the last state only: with 1, 2, 6 recorded, a wait for 2 fails. It also succeeds at
    // once if the state is already the last one.
    bool reaches(int state) {
        return eventually([&] {
            auto states = sink_->states();
            return !states.empty() && states.back() == state;
        });
    }

    // The count runs over everything recorded since SetUp, as no test here empties the sink. A
    // second speed change is therefore awaited with 2, not 1.
    bool speed_changes_reach(size_t count) {
        return eventually([&] {
            auto codes = sink_->codes();
            return static_cast<size_t>(std::count(codes.begin(), codes.end(), NOTIFY_SPEED_CHANGED)) >= count;
        });
    }

    RecordingSink *sink_ = nullptr;
    std::unique_ptr<ZHarmonyPlayer> player_;
};

TEST_F(HarmonyPlayerPlayTest, PlaysToCompletedThenReleasesAndEndsOnce) {
    ASSERT_TRUE(player_->play_media_model(audio_model(player_->get_base_log()), 0, false));
    ASSERT_TRUE(reaches(7));
    player_->uninit();
    // 7 was the last state before uninit(), so 13 and 11 are what uninit() itself added.
    EXPECT_EQ(sink_->states(), (std::vector<int>{1, 2, 4, 7, 13, 11}));
    auto codes = sink_->codes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), NOTIFY_STREAM_OPENED), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), NOTIFY_RENDER_PROGRESS), codes.end());
    // Nothing reaches the sink once uninit closed it.
    player_->on_seek_successful_notify(NOTIFY_SEEK_SUCCESS);
    EXPECT_EQ(sink_->codes().size(), codes.size());
}

TEST_F(HarmonyPlayerPlayTest, AHeldFirstFrameIsAPausedRenderAndAPauseIsNotReported) {
    player_->set_start_action(1);
    ASSERT_TRUE(player_->play_media_model(audio_model(player_->get_base_log()), 0, false));
    ASSERT_TRUE(reaches(6));
    player_->resume_render();
    ASSERT_TRUE(reaches(4));
    player_->pause();
    player_->resume();
    ASSERT_TRUE(reaches(7));
    // The second 4 comes from resume(). pause() left no 6 before it, unlike the held start, which
    // shows as 6 after 2.
    EXPECT_EQ(sink_->states(), (std::vector<int>{1, 2, 6, 4, 4, 7}));
}

TEST_F(HarmonyPlayerPlayTest, BackgroundPausesRenderingAndTheForegroundResumes) {
    player_->set_background_play_enable(false);
    player_->set_start_action(1);
    ASSERT_TRUE(player_->play_media_model(audio_model(player_->get_base_log()), 0, false));
    ASSERT_TRUE(reaches(6));
    player_->resume_render();
    ASSERT_TRUE(reaches(4));
    player_->enter_background();
    ASSERT_TRUE(reaches(6));
    player_->enter_foreground();
    ASSERT_TRUE(reaches(4));
    ASSERT_TRUE(reaches(7));
    // The second 6 and the 4 after it belong to the background and the foreground.
    EXPECT_EQ(sink_->states(), (std::vector<int>{1, 2, 6, 4, 6, 4, 7}));
}

TEST_F(HarmonyPlayerPlayTest, AUserResumeInTheBackgroundIsLeftAloneByTheForeground) {
    player_->set_background_play_enable(false);
    player_->set_start_action(1);
    ASSERT_TRUE(player_->play_media_model(audio_model(player_->get_base_log()), 0, false));
    ASSERT_TRUE(reaches(6));
    player_->resume_render();
    ASSERT_TRUE(reaches(4));
    player_->enter_background();
    ASSERT_TRUE(reaches(6));
    player_->resume_render();
    ASSERT_TRUE(reaches(4));
    player_->pause_render();
    ASSERT_TRUE(reaches(6));
    player_->enter_foreground();
    // Two commands behind it, each seen executed: whatever the foreground
    // posted has run by the second one.
    player_->set_speed(1.5f);
    ASSERT_TRUE(speed_changes_reach(1));
    player_->set_speed(1.0f);
    ASSERT_TRUE(speed_changes_reach(2));
    // The list ends with the 6 of pause_render(). A foreground that resumed here would have added
    // a 4, as it does in the test above.
    EXPECT_EQ(sink_->states(), (std::vector<int>{1, 2, 6, 4, 6, 4, 6}));
}

}  // namespace
}  // namespace ZMedia
