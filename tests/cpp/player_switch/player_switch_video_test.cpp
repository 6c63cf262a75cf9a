// Quality switches seen on screen: the player draws the renditions into an
// X window and hands every drawn picture out as video data, whose drawn
// frame index tells which frame of the clip it was.
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/transform/video_data_callback_type.h"
#include "component/player/player_command/player_command_factory.h"
#include "drawn_index.h"
#include "switch_player.h"
#include "test_env.h"
#include "x_test_window.h"

namespace ZMedia::test {
namespace {

constexpr int WIDTH = 320;
constexpr int HEIGHT = 180;

// The switch player that reads the drawn index of every picture handed out
// as video data and keeps only that (the pictures themselves are large).
class DrawingSwitchPlayer : public SwitchPlayer {
public:
    struct Drawn {
        int width;
        int index;
    };
    ~DrawingSwitchPlayer() override { uninit(); }

    // Before a play: the prepare hands the engine the params.
    void hand_out_pictures() {
        video_params_.set_video_data_callback_enable(true);
        video_params_.set_video_data_callback_type(VIDEO_DATA_CALLBACK_I420);
        post_low_priority(PlayerCommandFactory::create_change_video_transform_param_command(&modules_, video_params_));
    }
    std::vector<Drawn> drawn() const {
        std::lock_guard<std::mutex> lock(drawn_mutex_);
        return drawn_;
    }

protected:
    void on_player_event(const PlayerEvent &event) override {
        if (event.code != NOTIFY_VIDEO_RENDER_DATA) {
            SwitchPlayer::on_player_event(event);
            return;
        }
        // Width, height, type, size; I420 starts with the luma plane.
        int width = static_cast<int>(event.numbers.at(0));
        int height = static_cast<int>(event.numbers.at(1));
        const std::vector<uint8_t> &bytes = event.bytes;
        int index = bytes.size() >= static_cast<size_t>(width) * height
                        ? read_drawn_index(width, height, [&](int x, int y) { return bytes[y * width + x]; })
                        : -1;
        std::lock_guard<std::mutex> lock(drawn_mutex_);
        drawn_.push_back({width, index});
    }

private:
    mutable std::mutex drawn_mutex_;
    std::vector<Drawn> drawn_;
};

class SwitchOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        const char *display = std::getenv("DISPLAY");
        ASSERT_TRUE(display && *display) << "video tests need an X display: . scripts/xvfb.sh";
        ASSERT_TRUE(window_.ok());
        player_.init();
        player_.set_surface_id(window_.surface_id());
        player_.synch_render_view_size(WIDTH, HEIGHT);
        player_.hand_out_pictures();
    }
    void play(long start) {
        player_.play_media_model_impl(
            rendition_model({{switch_fixture(180), 180}, {switch_fixture(360), 360}, {switch_fixture(540), 540}},
                            player_.get_base_log()),
            start, false);
        ASSERT_TRUE(player_.wait_state(PlayerStateEnum::PLAYING));
    }
    // The video changed to `to` (the first drawn frame's quality is only recorded).
    void wait_video_changed_to(int to) {
        ASSERT_TRUE(player_.wait_event(NOTIFY_VIDEO_QUALITY_CHANGED, 2));
        auto changed = player_.operations("on_quality_video_changed_notify");
        EXPECT_EQ(changed[1].numbers[1], to);
        const int64_t at = player_.last_position();
        ASSERT_TRUE(player_.wait_position(at + 1000));
        player_.stop();
        ASSERT_TRUE(player_.wait_state(PlayerStateEnum::STOPPED));
        EXPECT_TRUE(player_.pending_switches().empty());
    }

    XTestWindow window_{WIDTH, HEIGHT};
    DrawingSwitchPlayer player_;
};

// Where the picture size changes: the last old and the first new drawn frame.
std::pair<DrawingSwitchPlayer::Drawn, DrawingSwitchPlayer::Drawn> join_of(
    const std::vector<DrawingSwitchPlayer::Drawn> &drawn) {
    for (size_t i = 1; i < drawn.size(); ++i)
        if (drawn[i].width != drawn[0].width)
            return {drawn[i - 1], drawn[i]};
    return {drawn.back(), drawn.back()};
}

// Each drawn frame is a later one than the one before, and once the new size
// is drawn the old one never comes back.
void expect_forward_in_new_size(const std::vector<DrawingSwitchPlayer::Drawn> &drawn, int new_width) {
    bool in_new = false;
    for (size_t i = 1; i < drawn.size(); ++i) {
        EXPECT_GT(drawn[i].index, drawn[i - 1].index) << "drawn " << i;
        in_new |= drawn[i].width == new_width;
        if (in_new) {
            EXPECT_EQ(drawn[i].width, new_width) << "drawn " << i;
        }
    }
}

TEST_F(SwitchOnScreen, SeamlessNewQualityDrawsTheNextFrame) {
    play(3000);
    ASSERT_TRUE(player_.switch_quality("main", ZAUDIO_AND_VIDEO, 360, false));
    wait_video_changed_to(360);
    std::vector<DrawingSwitchPlayer::Drawn> drawn = player_.drawn();
    ASSERT_GT(drawn.size(), 10u);
    auto [last_old, first_new] = join_of(drawn);
    EXPECT_EQ(last_old.width, 320);
    EXPECT_EQ(first_new.width, 640);
    EXPECT_EQ(first_new.index, last_old.index + 1);
    expect_forward_in_new_size(drawn, 640);
}

TEST_F(SwitchOnScreen, ImmediateNewQualityRepeatsNoFrame) {
    play(2000);
    ASSERT_TRUE(player_.wait_position(2600));
    ASSERT_TRUE(player_.switch_quality("main", ZAUDIO_AND_VIDEO, 540, true));
    wait_video_changed_to(540);
    std::vector<DrawingSwitchPlayer::Drawn> drawn = player_.drawn();
    auto [last_old, first_new] = join_of(drawn);
    EXPECT_EQ(first_new.width, 960);
    EXPECT_GT(first_new.index, last_old.index);
    expect_forward_in_new_size(drawn, 960);
}

}  // namespace
}  // namespace ZMedia::test
