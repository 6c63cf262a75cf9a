#include <gtest/gtest.h>

#include "capture_log.h"
#include "common/model/media_model.h"

namespace ZMedia {
namespace {

using test::CaptureLog;

StreamElement *element(URLType type, int quality, const std::string &user_type, bool selected,
                       BaseLog *log) {
    return new StreamElement(type, quality, "http://h/" + user_type + std::to_string(quality),
                             user_type, selected, "http://backup/", "http://ref/",
                             VIDEO_RENDER_TYPE_PANORAMA, StreamElement::URL_METHOD_RTSP_UDP, log);
}

TEST(StreamElement, CopyKeepsEveryField) {
    CaptureLog log;
    std::unique_ptr<StreamElement> source(element(ZVIDEO, 720, "main", true, &log));
    StreamElement copy(*source);
    EXPECT_EQ(copy.get_url(), "http://h/main720");
    EXPECT_EQ(copy.get_user_type(), "main");
    EXPECT_EQ(copy.get_backup_url(), "http://backup/");
    EXPECT_EQ(copy.get_referer(), "http://ref/");
    EXPECT_EQ(copy.get_url_type(), ZVIDEO);
    EXPECT_EQ(copy.get_quality(), 720);
    EXPECT_TRUE(copy.is_selected());
    EXPECT_EQ(copy.get_video_render_type(), VIDEO_RENDER_TYPE_PANORAMA);
    EXPECT_EQ(copy.get_url_method(), StreamElement::URL_METHOD_RTSP_UDP);
}

class MediaModelTest : public ::testing::Test {
protected:
    std::unique_ptr<MediaModel> make(std::initializer_list<StreamElement *> elements,
                                     std::list<SubtitleElement *> *subtitles = nullptr) {
        return std::make_unique<MediaModel>(new std::list<StreamElement *>(elements),
                                            subtitles ? subtitles : new std::list<SubtitleElement *>(),
                                            false, &log_);
    }
    CaptureLog log_;
};

TEST_F(MediaModelTest, SelectionLookups) {
    StreamElement *audio = element(ZAUDIO, 1, "a", true, &log_);
    StreamElement *unselected = element(ZVIDEO, 2, "v", false, &log_);
    StreamElement *video = element(ZVIDEO, 3, "v", true, &log_);
    auto model = make({audio, unselected, video});
    EXPECT_EQ(model->get_selected_media_element(), audio);
    EXPECT_EQ(model->get_selected_video_media_element(), video);
    EXPECT_EQ(model->get_media_element("v", ZVIDEO, 2), unselected);
    EXPECT_EQ(model->get_media_element("V", ZVIDEO, 2), nullptr);
    EXPECT_EQ(model->get_media_element("v ", ZVIDEO, 2), nullptr);
    EXPECT_EQ(model->get_media_element("v", ZAUDIO, 2), nullptr);
    auto empty = make({});
    EXPECT_EQ(empty->get_selected_media_element(), nullptr);
    EXPECT_EQ(empty->get_selected_video_media_element(), nullptr);
}

TEST_F(MediaModelTest, ChangeStreamElementMovesTheSelection) {
    StreamElement *low = element(ZAUDIO_AND_VIDEO, 360, "x", true, &log_);
    StreamElement *high = element(ZAUDIO_AND_VIDEO, 1080, "x", false, &log_);
    auto model = make({low, high});
    EXPECT_EQ(model->change_stream_element("x", ZAUDIO_AND_VIDEO, 720), nullptr);
    EXPECT_TRUE(low->is_selected());
    EXPECT_EQ(model->change_stream_element("x", ZAUDIO_AND_VIDEO, 1080), high);
    EXPECT_TRUE(high->is_selected());
    EXPECT_FALSE(low->is_selected());
    // The target is the only selected one: nothing else to unselect.
    EXPECT_EQ(model->change_stream_element("x", ZAUDIO_AND_VIDEO, 1080), nullptr);
    EXPECT_TRUE(high->is_selected());
}

TEST_F(MediaModelTest, CopyIsDeepAndOutlivesTheSource) {
    auto subtitles = new std::list<SubtitleElement *>{
        new SubtitleElement("en", "http://s/en.srt", "", true, &log_)};
    auto model = make({element(ZVIDEO, 1, "v", true, &log_)}, subtitles);
    MediaModel copy(*model);
    ASSERT_EQ(copy.get_stream_elements()->size(), 1u);
    ASSERT_EQ(copy.get_subtitle_elements()->size(), 1u);
    EXPECT_NE(copy.get_stream_elements()->front(), model->get_stream_elements()->front());
    model.reset();
    EXPECT_EQ(copy.get_stream_elements()->front()->get_url(), "http://h/v1");
    EXPECT_EQ(copy.get_subtitle_elements()->front()->get_name(), "en");

    auto bare = make({});
    MediaModel bare_copy(*bare);
    ASSERT_NE(bare_copy.get_subtitle_elements(), nullptr);
    EXPECT_TRUE(bare_copy.get_subtitle_elements()->empty());
}

TEST(SubtitleElement, MoveEmptiesTheSource) {
    SubtitleElement source("en", "http://s/en.srt", "http://b/en.srt", true, nullptr);
    SubtitleElement moved(std::move(source));
    EXPECT_EQ(moved.get_url(), "http://s/en.srt");
    EXPECT_TRUE(source.get_url().empty());
    EXPECT_TRUE(source.get_name().empty());
}

}  // namespace
}  // namespace ZMedia
