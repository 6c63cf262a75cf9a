// The player drawing real decoded pictures into X windows on the display:
// what is on screen is read back from the window.
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "recording_player.h"
#include "test_env.h"
#include "vdec_standin/video_decoder_standin.h"
#include "x_test_window.h"

namespace ZMedia::test {
namespace {

using S = PlayerStateEnum;

constexpr int WIDTH = 160;
constexpr int HEIGHT = 120;
// The colour of the flat fixtures (0x3366CC) after YUV and back.
constexpr uint32_t FIXTURE_COLOR = 0x3366CC;
constexpr int COLOR_TOLERANCE = 16;

bool near_color(uint32_t got, uint32_t want) {
    for (int shift : {16, 8, 0}) {
        int a = static_cast<int>((got >> shift) & 0xFF), b = static_cast<int>((want >> shift) & 0xFF);
        if (std::abs(a - b) > COLOR_TOLERANCE)
            return false;
    }
    return true;
}

// Until the window's centre shows the colour; false on the bound.
bool shows(XTestWindow &window, uint32_t color) {
    for (int i = 0; i < PLAYER_WAIT_MS / 20; ++i) {
        if (near_color(window.pixel(WIDTH / 2, HEIGHT / 2), color))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The largest position reported before the play completed.
int64_t last_position(const RecordingPlayer &player) {
    int64_t last = -1;
    for (const PlayerEvent &event : player.events_of(NOTIFY_RENDER_PROGRESS))
        last = std::max(last, event.numbers.back());
    return last;
}

class PlayerVideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char *display = std::getenv("DISPLAY");
        ASSERT_TRUE(display && *display) << "video tests need an X display: . scripts/xvfb.sh";
        ASSERT_TRUE(window_.ok());
    }
    void TearDown() override {
        if (HasFailure())
            for (const auto &line : player_.log()->lines())
                std::cerr << line.second << "\n";
    }

    // A started player drawing into the window.
    static void show_in(RecordingPlayer &player, XTestWindow &window) {
        player.init();
        player.set_surface_id(window.surface_id());
        player.synch_render_view_size(WIDTH, HEIGHT);
    }

    XTestWindow window_{WIDTH, HEIGHT};
    RecordingPlayer player_;
};

struct EndCase {
    const char *fixture;
    // Where the reported position ends, in ms.
    int64_t duration_ms;
};

// Each plays to its end with the picture on screen, its position reaching
// the end of the longer stream.
TEST_F(PlayerVideoTest, PlaysEveryKindOfInputToItsEndOnScreen) {
    const EndCase cases[] = {
        {"player_color_av_2s.mp4", 2000},
        // Video only: the picture alone ends it.
        {"render_h264_bt709_tv.mp4", 1000},
        // The picture outlasts the sound: the play goes on to the picture's end.
        {"player_video_outlasts_audio.mp4", 3000},
        // The sound outlasts the picture, which stays on screen.
        {"player_audio_outlasts_video.mp4", 3000},
    };
    for (const EndCase &c : cases) {
        SCOPED_TRACE(c.fixture);
        XTestWindow window(WIDTH, HEIGHT);
        ASSERT_TRUE(window.ok());
        RecordingPlayer player;
        show_in(player, window);
        player.play(fixture(c.fixture));
        ASSERT_TRUE(player.wait_state(S::COMPLETED)) << describe(player.states());
        EXPECT_EQ(describe(player.states()), describe({S::INIT, S::PREPARE, S::PLAYING, S::COMPLETED}));
        EXPECT_TRUE(shows(window, FIXTURE_COLOR)) << std::hex << window.pixel(WIDTH / 2, HEIGHT / 2);
        EXPECT_EQ(player.count(NOTIFY_FIRST_FRAME_RENDERED), 1);
        EXPECT_NEAR(last_position(player), c.duration_ms, 100);
        // The position rose through the middle of the longer stream.
        if (c.duration_ms == 3000) {
            bool past_middle = false;
            for (const PlayerEvent &event : player.events_of(NOTIFY_RENDER_PROGRESS))
                past_middle |= event.numbers.back() > 1500 && event.numbers.back() < 2900;
            EXPECT_TRUE(past_middle);
        }
    }
}

TEST_F(PlayerVideoTest, FirstFrameHeldOnScreenUntilResumed) {
    show_in(player_, window_);
    player_.set_start_action(1);
    player_.play(fixture("player_color_av_2s.mp4"));
    ASSERT_TRUE(player_.wait_state(S::FIRST_FRAME_PAUSE));
    EXPECT_TRUE(shows(window_, FIXTURE_COLOR));
    // Held: its report waits for the play.
    EXPECT_EQ(player_.count(NOTIFY_FIRST_FRAME_RENDERED), 0);
    player_.resume();
    ASSERT_TRUE(player_.wait_state(S::COMPLETED)) << describe(player_.states());
    EXPECT_EQ(player_.count(NOTIFY_FIRST_FRAME_RENDERED), 1);
}

TEST_F(PlayerVideoTest, SurfaceMovesBetweenWindowsAndGoesAway) {
    XTestWindow second(WIDTH, HEIGHT);
    ASSERT_TRUE(second.ok());
    show_in(player_, window_);
    player_.play(fixture("player_video_outlasts_audio.mp4"));
    ASSERT_TRUE(player_.wait_state(S::PLAYING));
    EXPECT_TRUE(shows(window_, FIXTURE_COLOR));
    player_.set_surface_id(second.surface_id());
    EXPECT_TRUE(shows(second, FIXTURE_COLOR));
    // No window, then an id naming none: the play goes on to its end.
    player_.set_surface_id(0);
    player_.set_surface_id(0x1FFFFFF0u);
    ASSERT_TRUE(player_.wait_state(S::COMPLETED)) << describe(player_.states());
    EXPECT_EQ(describe(player_.states()), describe({S::INIT, S::PREPARE, S::PLAYING, S::COMPLETED}));
}

struct DecodeCase {
    const char *what;
    // The decoder type setting of the play.
    int decoder_type;
    // What 50005 reports for the video stream.
    int reported_type;
    // Whether the OS decoder got the packets, and whether a picture shows.
    bool on_os_decoder;
    bool shows_picture;
};

// The decoder type chooses the OS decoder (the default), software decoding,
// or no video at all; a play with video reaches the screen either way.
TEST_F(PlayerVideoTest, DecoderTypeChoosesHowTheVideoIsDecoded) {
    const DecodeCase cases[] = {
        {"default", 0, 30, true, true},
        {"hardware", 1, 30, true, true},
        {"software", 2, 1, false, true},
        {"none: the sound plays alone", 3, 2, false, false},
    };
    for (const DecodeCase &c : cases) {
        SCOPED_TRACE(c.what);
        XTestWindow window(WIDTH, HEIGHT);
        ASSERT_TRUE(window.ok());
        const int64_t pushed_before = standin::vdec::ledger().inputs_pushed;
        RecordingPlayer player;
        show_in(player, window);
        player.set_decoder_type(c.decoder_type);
        player.play(fixture("player_color_av_2s.mp4"));
        ASSERT_TRUE(player.wait_state(S::COMPLETED)) << describe(player.states());
        EXPECT_EQ(describe(player.states()), describe({S::INIT, S::PREPARE, S::PLAYING, S::COMPLETED}));
        std::vector<PlayerEvent> types = player.events_of(NOTIFY_VIDEO_DECODE_TYPE);
        ASSERT_EQ(types.size(), 1u);
        EXPECT_EQ(types[0].numbers.back(), c.reported_type);
        EXPECT_EQ(standin::vdec::ledger().inputs_pushed > pushed_before, c.on_os_decoder);
        if (c.shows_picture)
            EXPECT_TRUE(shows(window, FIXTURE_COLOR)) << std::hex << window.pixel(WIDTH / 2, HEIGHT / 2);
        else
            EXPECT_EQ(window.pixel(WIDTH / 2, HEIGHT / 2), 0u);
        EXPECT_EQ(player.count(NOTIFY_FIRST_FRAME_RENDERED), c.shows_picture ? 1 : 0);
    }
}

}  // namespace
}  // namespace ZMedia::test
