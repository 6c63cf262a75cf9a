// Screenshots and raw picture data through the player drawing a flat-colour
// fixture into an X window on the display.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "recording_player.h"
#include "stb_image.h"
#include "test_env.h"
#include "x_test_window.h"

namespace ZMedia::test {
namespace {

using S = PlayerStateEnum;

constexpr int PICTURE_WIDTH = 160;
constexpr int PICTURE_HEIGHT = 120;
// The fixture's 0x3366CC after YUV and back, and as libyuv's BT.601 studio
// range gives it (Y, U, V).
constexpr int RGB[3] = {0x33, 0x66, 0xCC};
constexpr int YUV[3] = {100, 180, 98};
constexpr int TOLERANCE = 12;

void expect_near_each(const uint8_t *got, const int *want, int count, const char *what) {
    for (int i = 0; i < count; ++i)
        EXPECT_NEAR(got[i], want[i], TOLERANCE) << what << " channel " << i;
}

class PlayerPictureData : public ::testing::Test {
protected:
    void SetUp() override {
        const char *display = std::getenv("DISPLAY");
        ASSERT_TRUE(display && *display) << "picture tests need an X display: . scripts/xvfb.sh";
    }

    // Holds the fixture's first frame on screen in a view of the window's size.
    void hold_first_frame(RecordingPlayer &player, XTestWindow &window, int width, int height) {
        ASSERT_TRUE(window.ok());
        player.init();
        player.set_start_action(1);
        player.set_surface_id(window.surface_id());
        player.synch_render_view_size(width, height);
        player.play(fixture("player_color_av_2s.mp4"));
        ASSERT_TRUE(player.wait_state(S::FIRST_FRAME_PAUSE)) << describe(player.states());
    }
};

// The picture is read from the view without the bars, its width a multiple of 8.
TEST_F(PlayerPictureData, AScreenshotIsAJpegOfThePictureOnScreen) {
    struct Case {
        const char *name;
        int view_width, view_height;
        int shot_width, shot_height;
    };
    const Case cases[] = {
        {"view of the picture's size", 160, 120, 160, 120},
        {"bars left and right", 320, 120, 160, 120},
        {"scaled up, width cut to a multiple of 8", 260, 195, 256, 195},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        XTestWindow window(c.view_width, c.view_height);
        RecordingPlayer player;
        ASSERT_NO_FATAL_FAILURE(hold_first_frame(player, window, c.view_width, c.view_height));
        EXPECT_TRUE(player.shoot_video(true));
        ASSERT_TRUE(player.wait_event(NOTIFY_SHOOT_VIDEO_SUCCESS));
        const PlayerEvent shot = player.events_of(NOTIFY_SHOOT_VIDEO_SUCCESS).at(0);
        // Width, height, format (1: JPEG), size.
        EXPECT_EQ(shot.numbers, (std::vector<int64_t>{c.shot_width, c.shot_height, 1,
                                                      static_cast<int64_t>(shot.bytes.size())}));
        int w = 0, h = 0, n = 0;
        std::unique_ptr<uint8_t, void (*)(void *)> jpeg(
            stbi_load_from_memory(shot.bytes.data(), static_cast<int>(shot.bytes.size()), &w, &h, &n, 3),
            stbi_image_free);
        ASSERT_TRUE(jpeg) << "a JPEG";
        EXPECT_EQ(w, c.shot_width);
        EXPECT_EQ(h, c.shot_height);
        for (int y : {2, h / 2, h - 3})
            for (int x : {2, w / 2, w - 3})
                expect_near_each(jpeg.get() + (static_cast<size_t>(y) * w + x) * 3, RGB, 3, "screenshot");
        player.resume();
        ASSERT_TRUE(player.wait_state(S::COMPLETED));
        EXPECT_EQ(player.count(NOTIFY_SHOOT_VIDEO_SUCCESS), 1) << "one request, one screenshot";
    }
}

// Each frame drawn while the callback is on, at the frame's size.
TEST_F(PlayerPictureData, RawPictureDataComesInTheAskedLayout) {
    struct Case {
        const char *name;
        bool enabled;
        int type;
        size_t bytes;  // 0: none comes
    };
    const size_t pixels = static_cast<size_t>(PICTURE_WIDTH) * PICTURE_HEIGHT;
    const Case cases[] = {
        {"I420", true, 1, pixels * 3 / 2},
        {"NV21", true, 2, pixels * 3 / 2},
        {"RGBA", true, 3, pixels * 4},
        {"an unknown type", true, 4, 0},
        {"off", false, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        XTestWindow window(PICTURE_WIDTH, PICTURE_HEIGHT);
        RecordingPlayer player;
        EXPECT_TRUE(player.set_video_data_callback_type(c.type));
        EXPECT_TRUE(player.set_video_data_callback_enable(c.enabled));
        ASSERT_NO_FATAL_FAILURE(hold_first_frame(player, window, PICTURE_WIDTH, PICTURE_HEIGHT));
        player.resume();
        if (c.bytes == 0) {
            // Played to the end: every frame was drawn without data.
            ASSERT_TRUE(player.wait_state(S::COMPLETED));
            EXPECT_EQ(player.count(NOTIFY_VIDEO_RENDER_DATA), 0);
            continue;
        }
        ASSERT_TRUE(player.wait_event(NOTIFY_VIDEO_RENDER_DATA, 3));
        const std::vector<PlayerEvent> frames = player.events_of(NOTIFY_VIDEO_RENDER_DATA);
        for (const PlayerEvent &frame : frames) {
            // Width, height, type, size.
            ASSERT_EQ(frame.numbers, (std::vector<int64_t>{PICTURE_WIDTH, PICTURE_HEIGHT, c.type,
                                                           static_cast<int64_t>(c.bytes)}));
            ASSERT_EQ(frame.bytes.size(), c.bytes);
        }
        const uint8_t *data = frames.back().bytes.data();
        const size_t centre = static_cast<size_t>(PICTURE_HEIGHT / 2) * PICTURE_WIDTH + PICTURE_WIDTH / 2;
        const size_t chroma = static_cast<size_t>(PICTURE_HEIGHT / 4) * PICTURE_WIDTH + PICTURE_WIDTH / 2;
        if (c.type == 3) {
            expect_near_each(data + centre * 4, RGB, 3, "RGBA");
        } else {
            EXPECT_NEAR(data[centre], YUV[0], TOLERANCE) << "Y";
            if (c.type == 1) {
                // Quarter planes of U, then V.
                EXPECT_NEAR(data[pixels + chroma / 2], YUV[1], TOLERANCE) << "U";
                EXPECT_NEAR(data[pixels * 5 / 4 + chroma / 2], YUV[2], TOLERANCE) << "V";
            } else {
                // One plane of V and U pairs.
                EXPECT_NEAR(data[pixels + chroma], YUV[2], TOLERANCE) << "V";
                EXPECT_NEAR(data[pixels + chroma + 1], YUV[1], TOLERANCE) << "U";
            }
        }
    }
}

}  // namespace
}  // namespace ZMedia::test
