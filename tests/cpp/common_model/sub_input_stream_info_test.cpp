#include <memory>

#include <gtest/gtest.h>

#include "common/model/sub_input_stream_info.h"

namespace ZMedia {
namespace {

struct FormatContextDeleter {
    void operator()(AVFormatContext *context) const { avformat_free_context(context); }
};

TEST(SubInputStreamInfo, ResetAndCopyFromAStream) {
    std::unique_ptr<AVFormatContext, FormatContextDeleter> context(avformat_alloc_context());
    AVStream *unused = avformat_new_stream(context.get(), nullptr);
    AVStream *stream = avformat_new_stream(context.get(), nullptr);
    ASSERT_TRUE(unused && stream);
    stream->id = 0x1e0;
    stream->time_base = {1, 90000};
    stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    stream->codecpar->codec_id = AV_CODEC_ID_H264;
    stream->codecpar->width = 64;
    StreamElement element(ZVIDEO, 720, "http://h/v", "main", true, "", "",
                          VIDEO_RENDER_TYPE_PLAIN, StreamElement::URL_METHOD_DEFAULT, nullptr);

    struct Case {
        AVRational rate;
        int fps;
    } cases[] = {{{0, 0}, 0}, {{30000, 1001}, 29}, {{25, 1}, 25}, {{1, 2}, 0}};
    SubInputStreamInfo info(nullptr);
    for (const Case &c : cases) {
        stream->avg_frame_rate = c.rate;
        info.reset(stream, &element);
        EXPECT_EQ(info.get_avg_fps(), c.fps) << c.rate.num << "/" << c.rate.den;
    }
    EXPECT_EQ(info.get_user_type(), "main");
    EXPECT_EQ(info.get_url_type(), ZVIDEO);
    EXPECT_EQ(info.get_quality(), 720);
    EXPECT_EQ(info.get_stream_id(), 0x1e0);
    EXPECT_EQ(info.get_stream_index(), 1);
    EXPECT_EQ(info.get_media_type(), AVMEDIA_TYPE_VIDEO);
    EXPECT_EQ(info.get_time_base()->den, 90000);
    EXPECT_EQ(info.get_codec_parameters()->width, 64);
    EXPECT_NE(info.get_codec_parameters(), stream->codecpar);

    SubInputStreamInfo copy(nullptr);
    copy.copy_from(&info);
    EXPECT_EQ(copy.get_media_type(), AVMEDIA_TYPE_VIDEO);
    EXPECT_EQ(copy.get_stream_index(), 1);
    EXPECT_EQ(copy.get_codec_parameters()->codec_id, AV_CODEC_ID_H264);
    EXPECT_EQ(copy.get_avg_fps(), 0);
    EXPECT_EQ(copy.get_time_base()->den, 90000);
}

}  // namespace
}  // namespace ZMedia
