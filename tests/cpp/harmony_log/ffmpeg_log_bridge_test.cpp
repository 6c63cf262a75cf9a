/*
 * Checks that FFmpeg's log messages arrive in the project's log at the matching level, as whole
 * lines and with credentials masked. The fixture installs the bridge with a capturing log, and the
 * test then calls av_log as FFmpeg's libraries do.
 */
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/log.h>
}

#include "capture_log.h"
#include "harmony/module/utils/log/ffmpeg_log_bridge.h"

namespace ZMedia {
namespace {

using test::CaptureLog;

TEST(FfmpegLogBridge, LevelPerFfmpegLevel) {
    struct Case {
        int av_level;
        BaseLog::ZPlayer2LogLevel level;
    } cases[] = {
        {AV_LOG_PANIC, BaseLog::LOG_LEVEL_ERROR},   {AV_LOG_FATAL, BaseLog::LOG_LEVEL_ERROR},
        {AV_LOG_ERROR, BaseLog::LOG_LEVEL_ERROR},   {AV_LOG_WARNING, BaseLog::LOG_LEVEL_WARNING},
        {AV_LOG_INFO, BaseLog::LOG_LEVEL_INFO},     {AV_LOG_VERBOSE, BaseLog::LOG_LEVEL_VERBOSE},
        {AV_LOG_DEBUG, BaseLog::LOG_LEVEL_DEBUG},   {AV_LOG_TRACE, BaseLog::LOG_LEVEL_DEBUG},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FfmpegLogBridge::level_for(c.av_level), c.level) << c.av_level;
}

class FfmpegLogBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // FFmpeg's log level is global to the process, so it is saved here and put back in
        // TearDown.
        saved_level_ = av_log_get_level();
        av_log_set_level(AV_LOG_INFO);
        FfmpegLogBridge::install(&log_);
    }
    void TearDown() override {
        // Detached before log_ is destroyed, since the bridge was given its address.
        FfmpegLogBridge::install(nullptr);
        av_log_set_level(saved_level_);
    }

    CaptureLog log_;
    int saved_level_ = AV_LOG_INFO;
};

TEST_F(FfmpegLogBridgeTest, WholeMaskedLinesAtTheirLevel) {
    av_log(nullptr, AV_LOG_INFO, "Opening '%s' for reading\n",
           "https://user:pw@cdn.example.com/a/seg-1.ts?token=secret");
    // No newline yet, so this text must wait for the next call and come out joined to it.
    av_log(nullptr, AV_LOG_WARNING, "part one, ");
    av_log(nullptr, AV_LOG_WARNING, "part two %d\n", 2);
    // av_log passes messages of any level to an installed callback, so the bridge has to apply
    // FFmpeg's level itself.
    av_log(nullptr, AV_LOG_DEBUG, "below FFmpeg's own level\n");
    auto lines = log_.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, BaseLog::LOG_LEVEL_INFO);
    EXPECT_NE(lines[0].second.find("Opening 'https://***@cdn.example.com/a/seg-1.ts?***' for reading"),
              std::string::npos)
        << lines[0].second;
    EXPECT_EQ(lines[0].second.find("secret"), std::string::npos);
    EXPECT_EQ(lines[1].first, BaseLog::LOG_LEVEL_WARNING);
    EXPECT_NE(lines[1].second.find("part one, part two 2"), std::string::npos) << lines[1].second;
    // The closing newline is not part of the delivered line.
    EXPECT_EQ(lines[1].second.back(), '2');
}

}  // namespace
}  // namespace ZMedia
