#include <gtest/gtest.h>

#include <memory>

#include "capture_log.h"
#include "module/codec/video_frame_skip_strategy.h"

namespace ZMedia {
namespace {

struct Levels {
    int idct;
    int loop_filter;
    int frame;
};

struct CodecContextFree {
    void operator()(AVCodecContext *context) const { avcodec_free_context(&context); }
};

class SkipStrategyTest : public ::testing::Test {
protected:
    Levels applied(VideoFrameSkipStrategy &strategy) {
        strategy.apply_quality(context_.get());
        return {context_->skip_idct, context_->skip_loop_filter, context_->skip_frame};
    }

    test::CaptureLog log_;
    std::unique_ptr<AVCodecContext, CodecContextFree> context_{avcodec_alloc_context3(nullptr)};
};

void expect_levels(const Levels &actual, const Levels &expected, const char *what) {
    EXPECT_EQ(actual.idct, expected.idct) << what;
    EXPECT_EQ(actual.loop_filter, expected.loop_filter) << what;
    EXPECT_EQ(actual.frame, expected.frame) << what;
}

TEST_F(SkipStrategyTest, StartLevelsAreTheNumbersOfEachSkipLevel) {
    struct Case {
        VideoFrameSkipStrategy::SkipLevel level;
        Levels expected;
    };
    const Case cases[] = {
        {VideoFrameSkipStrategy::SKIP_LEVEL_FRAME, {0, 0, 8}},
        {VideoFrameSkipStrategy::SKIP_LEVEL_IDCT_AND_LOOP_FILTER, {8, 8, 0}},
        {VideoFrameSkipStrategy::SKIP_LEVEL_NONE, {0, 0, 0}},
        {static_cast<VideoFrameSkipStrategy::SkipLevel>(7), {0, 0, 0}},
    };
    for (const Case &c : cases) {
        VideoFrameSkipStrategy strategy(&log_, c.level);
        expect_levels(applied(strategy), c.expected, "start");
        // 0 and 8 are FFmpeg's AVDISCARD_DEFAULT and AVDISCARD_NONREF.
        EXPECT_TRUE(context_->skip_frame == AVDISCARD_DEFAULT || context_->skip_frame == AVDISCARD_NONREF);
        strategy.reset();
        expect_levels(applied(strategy), {0, 0, 0}, "after reset");
    }
}

TEST_F(SkipStrategyTest, DowngradeRaisesTheLowestLevelAndUpgradeLowersTheHighest) {
    VideoFrameSkipStrategy strategy(&log_, VideoFrameSkipStrategy::SKIP_LEVEL_FRAME);
    ASSERT_TRUE(strategy.downgrade_quality());
    expect_levels(applied(strategy), {8, 0, 8}, "first downgrade");
    ASSERT_TRUE(strategy.downgrade_quality());
    expect_levels(applied(strategy), {8, 8, 8}, "second downgrade");
    ASSERT_TRUE(strategy.downgrade_quality());
    expect_levels(applied(strategy), {16, 8, 8}, "third downgrade");

    ASSERT_TRUE(strategy.upgrade_quality());
    expect_levels(applied(strategy), {8, 8, 8}, "first upgrade");
    ASSERT_TRUE(strategy.upgrade_quality());
    ASSERT_TRUE(strategy.upgrade_quality());
    ASSERT_TRUE(strategy.upgrade_quality());
    expect_levels(applied(strategy), {0, 0, 0}, "all upgrades");
    EXPECT_FALSE(strategy.upgrade_quality());
    expect_levels(applied(strategy), {0, 0, 0}, "nothing left to upgrade");
}

TEST_F(SkipStrategyTest, FrameSkippingStopsAtNonReferenceFrames) {
    VideoFrameSkipStrategy strategy(&log_, VideoFrameSkipStrategy::SKIP_LEVEL_NONE);
    int raised = 0;
    while (strategy.downgrade_quality() && raised < 100)
        ++raised;
    Levels levels = applied(strategy);
    EXPECT_LT(raised, 100);
    EXPECT_EQ(levels.frame, 8);
    EXPECT_GE(levels.idct, 8);
}

}  // namespace
}  // namespace ZMedia
