/*
 * Checks the transform parameter classes for video, audio and subtitles as plain values: what they
 * start with, and that a copy or an assigned object keeps its own state when the other one changes
 * afterwards. All are built with a null first argument.
 */
#include <gtest/gtest.h>

#include "common/transform/audio_transform_params.h"
#include "common/transform/subtitle_transform_params.h"
#include "common/transform/video_transform_params.h"

namespace ZMedia {
namespace {

TEST(VideoTransformParams, DefaultsAndIndependentCopies) {
    VideoTransformParams params(nullptr);
    EXPECT_EQ(params.panorama_perspective(), 85.0f);
    EXPECT_EQ(params.panorama_angle_offsetX(), 0.0f);
    EXPECT_EQ(params.panorama_angle_offsetY(), 0.0f);
    // The default is 16:9, which a float cannot hold exactly, hence the tolerant comparison; the
    // other defaults are exact.
    EXPECT_FLOAT_EQ(params.panorama_out_aspect(), 1.7777778f);
    EXPECT_EQ(params.video_render_type(), VIDEO_RENDER_TYPE_PLAIN);
    EXPECT_EQ(params.blind_type(), BLIND_TYPE_NONE);
    EXPECT_FALSE(params.is_video_data_callback_enable());
    EXPECT_EQ(params.get_video_data_callback_type(), VIDEO_DATA_CALLBACK_I420);
    EXPECT_FALSE(params.need_shoot_video());

    params.set_panorama_perspective(90);
    EXPECT_EQ(params.panorama_perspective(), 90.0f);
    params.set_panorama_angle_offsetX(3);
    params.set_panorama_angle_offsetY(4);
    // The argument comes back as shoot_source(), separately from the request itself, which
    // need_shoot_video() reports.
    params.shoot_video_once(true);
    params.set_blind_type(BLIND_TYPE_GREEN);
    // Taken between the setters and the resets, so the copy must still show the pending shot and
    // the offset 3 after the original has dropped both.
    VideoTransformParams copy(params);
    params.reset_shoot_video();
    params.reset_panorama_angle_offset();
    EXPECT_TRUE(copy.need_shoot_video());
    EXPECT_TRUE(copy.shoot_source());
    EXPECT_EQ(copy.panorama_angle_offsetX(), 3.0f);
    EXPECT_EQ(copy.blind_type(), BLIND_TYPE_GREEN);
    EXPECT_FALSE(params.need_shoot_video());
    EXPECT_EQ(params.panorama_angle_offsetY(), 0.0f);

    VideoTransformParams assigned(nullptr);
    assigned = copy;
    EXPECT_EQ(assigned.panorama_perspective(), 90.0f);
}

TEST(AudioAndSubtitleTransformParams, ValuesCopyAndAssign) {
    AudioTransformParams audio(nullptr, AV_SAMPLE_FMT_S16, 1.0f);
    AudioTransformParams faster(nullptr, AV_SAMPLE_FMT_FLT, 2.0f);
    audio = faster;
    EXPECT_EQ(audio.sample_format(), AV_SAMPLE_FMT_FLT);
    EXPECT_EQ(audio.speed(), 2.0f);
    // Changing the target of the assignment must leave its source at 2.0.
    audio.set_speed(0.5f);
    EXPECT_EQ(faster.speed(), 2.0f);

    SubtitleTransformParams subtitle(nullptr);
    EXPECT_EQ(subtitle.font_size(), 6);
    subtitle.set_font_size(9);
    SubtitleTransformParams copy(subtitle);
    EXPECT_EQ(copy.font_size(), 9);
}

}  // namespace
}  // namespace ZMedia
