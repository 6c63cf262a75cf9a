// Subtitles timed against real playback through the player's render thread:
// CanvasRender draws the decoded video through the "video" node on llvmpipe
// and asks the subtitle sub render on each of its passes.
#include <gtest/gtest.h>

#include "module/render/text/subtitle/subtitle_sub_render.h"
#include "module/render/video/canvas_render.h"
#include "module/render/video/engine/gl_canvas_render_engine.h"
#include "module/render/video/engine/video_render_node_builder.h"
#include "module/render/video/video_sub_render2.h"
#include "subtitle_playback_support.h"
#include "video_gl_support.h"

using namespace ZMedia;
using namespace ZMedia::test;

namespace {

// Counts the presented pictures that show something (the loop's end
// presents a black one). Read once the render thread has ended.
class PictureCounter : public CapturingCanvas {
public:
    using CapturingCanvas::CapturingCanvas;
    bool end_render_window_buffer() override {
        const bool done = CapturingCanvas::end_render_window_buffer();
        if (last().bounding_box()[0] != -1)
            ++pictures_;
        return done;
    }
    int pictures() const { return pictures_; }

private:
    int pictures_ = 0;
};

class SubtitleCanvasPlayback : public GLTest, public ::testing::WithParamInterface<PlaybackCase> {};

TEST_P(SubtitleCanvasPlayback, EachCueShowsWhilePlayIsInsideIt) {
    constexpr int kWidth = 320, kHeight = 240;
    SubtitlePlaybackRig rig(GetParam());
    ASSERT_NO_FATAL_FAILURE(rig.open(false));
    LocalPipeline &pipeline = rig.pipeline();
    GLPassContext context(&pipeline.log, pipeline.options.video_frames, false);
    ASSERT_TRUE(context.ok());
    PbufferCanvas surface(&pipeline.log, context.share_context(), kWidth, kHeight);
    PictureCounter window(&surface, kWidth, kHeight);

    // As the platform's init state builds it and a prepare binds it.
    auto *engine = new GLCanvasRenderEngine(&context.pool(), &pipeline.log);
    GLCanvasVideoRenderNode *node = build_video_render_node(engine, &context.pool(), nullptr, &pipeline.log);
    ASSERT_NE(node, nullptr);
    CanvasRender canvas(engine, &pipeline.clocks, false, &pipeline.log);
    canvas.add_video_sub_render(VideoSubRenderFactory::create_video_sub_render(&pipeline.clocks, node, &pipeline.log));
    ASSERT_TRUE(canvas.add_subtitle_sub_render(new SubtitleSubRender(&pipeline.clocks, &pipeline.log)));
    rig.listen(canvas);
    engine->set_render_enviroment(&window);
    canvas.update_render_view_size(kHeight, kWidth);
    canvas.stop();
    ASSERT_TRUE(canvas.set_video_decode_operation(&pipeline.decoder));
    ASSERT_TRUE(canvas.set_subtitle_decode_operation(&rig.subtitle_decoder()));
    canvas.set_subtitle_enable(true);
    ASSERT_TRUE(rig.load_default());

    const bool ended = rig.play([&] { EXPECT_TRUE(canvas.start()); }, [&] { canvas.stop(); });
    engine->set_render_enviroment(nullptr);
    ASSERT_TRUE(ended);
    rig.expect_texts_inside_their_cues();
    EXPECT_GT(window.pictures(), 0) << "the video was drawn";
}

INSTANTIATE_TEST_SUITE_P(Subtitle, SubtitleCanvasPlayback, ::testing::ValuesIn(playback_cases()),
                         playback_case_name);

}  // namespace
