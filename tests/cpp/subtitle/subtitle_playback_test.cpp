// Subtitles timed against real playback while a pass loop stands in for the
// render thread (no GL, so it runs under ThreadSanitizer too).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "module/render/text/subtitle/subtitle_sub_render.h"
#include "subtitle_playback_support.h"

using namespace ZMedia;
using namespace ZMedia::test;

namespace {

class SubtitlePlayback : public ::testing::TestWithParam<PlaybackCase> {};

// The rig supplies stages, clock and decoder, and the test supplies the sub render and the thread
// that drives it. The collection and the decoder are both bound before load_default(), because
// that call reports success only once the subtitle's pool has arrived at this sub render.
TEST_P(SubtitlePlayback, EachCueShowsWhilePlayIsInsideIt) {
    SubtitlePlaybackRig rig(GetParam());
    ASSERT_NO_FATAL_FAILURE(rig.open(true));
    SubtitleSubRender sub_render(&rig.pipeline().clocks, nullptr);
    NotifyListenerCollection events;
    rig.listen(events);
    sub_render.set_notify_listener_collection(&events);
    sub_render.set_decode_operation(&rig.subtitle_decoder());
    ASSERT_TRUE(rig.load_default());

    // Atomic because the pass loop reads it on its own thread while play() clears it from this
    // one.
    std::atomic<bool> passing{true};
    std::thread passes;
    const bool ended = rig.play(
        [&] {
            passes = std::thread([&] {
                while (passing) {
                    sub_render.before_render();
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            });
        },
        [&] {
            // The order matters: the join guarantees that no before_render() is still running when
            // stop() is called, and a std::thread destroyed while joinable would terminate the
            // test.
            passing = false;
            passes.join();
            sub_render.stop();
        });
    ASSERT_TRUE(ended);
    rig.expect_texts_inside_their_cues();
}

INSTANTIATE_TEST_SUITE_P(Subtitle, SubtitlePlayback, ::testing::ValuesIn(playback_cases()), playback_case_name);

}  // namespace
