/*
 * Checks how the canvas render takes frames from a queue, times them against a clock, and shows,
 * holds or drops them. Most tests push frames with a serial and a position, run passes by hand,
 * then compare the positions that reached the recording node and the events that reached the
 * recorder. Both recordings grow through a test, so expected positions accumulate, and events are
 * cleared where only later ones count. The last test lets the render run its own thread while
 * another thread seeks.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "capture_log.h"
#include "frame_source.h"
#include "module/clock/follow_video_clock.h"
#include "module/clock/sync_clock_manager.h"
#include "module/render/video/canvas_render.h"
#include "module/render/video/engine/gl_canvas_render_engine.h"
#include "module/render/video/video_sub_render2.h"
#include "notify_recorder.h"

namespace ZMedia {
namespace {

using Frame = test::FrameSource::Frame;

// An externally driven render on a hand-driven clock: each pass is one
// render_one_frame, time moves only when the test says so. Without a
// window the engine draws nothing; the node records the frames handed over.
class CanvasRenderTest : public ::testing::Test {
protected:
    // Also called by hand to rebuild the canvas within a test. The decode operation has to be
    // bound before start(), which fails without one. The true passed to CanvasRender leaves the
    // passes to render_one_frame(); the thread test at the end passes false.
    void SetUp() override {
        auto *engine = new GLCanvasRenderEngine(nullptr, &log_);
        canvas_ = std::make_unique<CanvasRender>(engine, &clocks_, true, &log_);
        canvas_->add_notify_listener(&recorder_);
        // The sub render reads its time from now_, so whether a frame is early or late depends on
        // the test and not on how fast the machine runs.
        sub_render_ = new VideoSubRender2(&log_, &clocks_, &node_, [this] { return now_.load(); });
        canvas_->add_video_sub_render(sub_render_);
        ASSERT_TRUE(canvas_->set_video_decode_operation(&source_));
        ASSERT_TRUE(canvas_->start());
    }
    // A test may have stopped the canvas already, so stop() has to bear a second call.
    void TearDown() override { canvas_->stop(); }

    void pass() { EXPECT_TRUE(canvas_->render_one_frame()); }
    // A failed ASSERT here leaves only this helper: the test goes on and fails again at its later
    // checks.
    void push(const Frame &frame) { ASSERT_TRUE(source_.push(frame)); }
    std::vector<long> shown_positions() const {
        std::vector<long> positions;
        for (const auto &shown : node_.shown())
            positions.push_back(shown.position);
        return positions;
    }
    // The render-state and frame events, in order.
    std::vector<NotifyType> events(const std::vector<NotifyType> &codes) const {
        // The result keeps the order in which events were recorded, not the order of codes, and
        // leaves out events that are not listed. Comparing it with a list therefore checks order
        // and count together.
        std::vector<NotifyType> found;
        for (NotifyType code : recorder_.codes())
            if (std::find(codes.begin(), codes.end(), code) != codes.end())
                found.push_back(code);
        return found;
    }

    test::CaptureLog log_;
    SyncClockManager clocks_{&log_};
    std::atomic<long> now_{10000};
    test::FrameSource source_{&log_};
    test::RecordingNode node_;
    test::NotifyRecorder recorder_;
    VideoSubRender2 *sub_render_ = nullptr;
    // Declared last so that it is destroyed first, while the clocks, source, node and recorder it
    // was given still exist.
    std::unique_ptr<CanvasRender> canvas_;
};

const std::vector<NotifyType> kStateCodes = {NOTIFY_VIDEO_RENDER_START, NOTIFY_VIDEO_RENDER_END_EMPTY,
                                              NOTIFY_VIDEO_RENDER_END, NOTIFY_VIDEO_RENDER_STARVED};

TEST_F(CanvasRenderTest, StateChangesGiveTheRenderStartEndAndStarvationEvents) {
    struct Case {
        const char *name;
        std::vector<JointWrapperFlag> queue;
        std::vector<NotifyType> events;
    };
    // An end is reported as END_EMPTY when no data frame came before it and as END otherwise. A
    // repeated start is reported again, a repeated end is not.
    const Case cases[] = {
        {"empty stays quiet", {}, {}},
        {"start then end", {WRAPPER_FLAG_START, WRAPPER_FLAG_END}, {NOTIFY_VIDEO_RENDER_START, NOTIFY_VIDEO_RENDER_END_EMPTY}},
        {"frames then end",
         {WRAPPER_FLAG_START, WRAPPER_FLAG_DATA, WRAPPER_FLAG_END},
         {NOTIFY_VIDEO_RENDER_START, NOTIFY_VIDEO_RENDER_END}},
        {"start twice", {WRAPPER_FLAG_START, WRAPPER_FLAG_START}, {NOTIFY_VIDEO_RENDER_START, NOTIFY_VIDEO_RENDER_START}},
        {"end twice", {WRAPPER_FLAG_END, WRAPPER_FLAG_END}, {NOTIFY_VIDEO_RENDER_END_EMPTY}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp() once, so each case stops that canvas, forgets its
        // events and builds a new one. Otherwise the state left by one case would decide the first
        // event of the next.
        TearDown();
        recorder_.clear();
        SetUp();
        long position = 0;
        for (JointWrapperFlag flag : c.queue) {
            // Start and end marks carry position -1, but the counter advances for them too: the
            // data frame in "frames then end" is at 40.
            push({1000, flag == WRAPPER_FLAG_DATA ? position : -1, flag});
            position += 40;
            pass();
        }
        EXPECT_EQ(events(kStateCodes), c.events);
        // Then the queue runs dry: starved once, from any other state.
        recorder_.clear();
        pass();
        pass();
        // A render that never received anything counts as dry from the beginning, so the empty
        // case reports no change. The second dry pass shows that the event is not repeated.
        const std::vector<NotifyType> starved =
            c.queue.empty() ? std::vector<NotifyType>{} : std::vector<NotifyType>{NOTIFY_VIDEO_RENDER_STARVED};
        EXPECT_EQ(events(kStateCodes), starved);
        EXPECT_EQ(canvas_->next_wait_ms(), CanvasRender::MAX_WAIT_MS) << "nothing waiting: 30 ms";
    }
}

TEST_F(CanvasRenderTest, TheFirstDrawnFrameReportsProgressQualitySizeAndFirstFrame) {
    push({1000, 0, WRAPPER_FLAG_START});
    pass();
    // The last three values are quality serial 0, quality 2 and 25 fps.
    push({1000, 2000, WRAPPER_FLAG_DATA, 0, 2, 25});
    recorder_.clear();
    pass();
    ASSERT_EQ(shown_positions(), std::vector<long>{2000});
    EXPECT_EQ(events({NOTIFY_VIDEO_RENDER_PROGRESS, NOTIFY_VIDEO_QUALITY_CHANGED, NOTIFY_VIDEO_SIZE_CHANGED,
                      NOTIFY_FIRST_FRAME_RENDERED, NOTIFY_VIDEO_FRAME_RENDERED}),
              (std::vector<NotifyType>{NOTIFY_VIDEO_RENDER_PROGRESS, NOTIFY_VIDEO_QUALITY_CHANGED,
                                       NOTIFY_VIDEO_SIZE_CHANGED, NOTIFY_FIRST_FRAME_RENDERED,
                                       NOTIFY_VIDEO_FRAME_RENDERED}));
    EXPECT_EQ(recorder_.of(NOTIFY_VIDEO_RENDER_PROGRESS)[0].values, std::vector<int64_t>{2000});
    // The values are the old quality, the new one and the quality serial; -1 stands for no quality
    // before the first frame.
    EXPECT_EQ(recorder_.of(NOTIFY_VIDEO_QUALITY_CHANGED)[0].values, (std::vector<int64_t>{-1, 2, 0}));
    EXPECT_EQ(recorder_.of(NOTIFY_VIDEO_SIZE_CHANGED)[0].values, (std::vector<int64_t>{64, 36}));
    EXPECT_EQ(recorder_.of(NOTIFY_DECODE_CACHE_DECREASE).size(), 1u) << "one data frame taken";
}

// Without sound the video's clock sets the position the application sees
// (subtitles are timed by it): the stream's start time is taken off.
TEST_F(CanvasRenderTest, VideoAloneGivesThePlayPositionLessTheStreamStartTime) {
    Frame first{1000, 1400};
    first.start_time = 1400;
    Frame second{1000, 1440};
    second.start_time = 1400;
    push(first);
    push(second);
    pass();
    pass();
    ASSERT_EQ(shown_positions(), (std::vector<long>{1400, 1440}));
    // The clock keeps the stream's own time, 1440; only the play position has the start time taken
    // off, 1440 - 1400 = 40.
    EXPECT_EQ(clocks_.get_current_position(), 1440);
    EXPECT_EQ(clocks_.get_current_play_position(), 40);
}

TEST_F(CanvasRenderTest, AHeldFirstFrameIsReportedOnTheFirstPassWithoutHold) {
    canvas_->set_pending_first_frame_notify(true);
    push({1000, 0});
    pass();
    EXPECT_TRUE(recorder_.of(NOTIFY_FIRST_FRAME_RENDERED).empty());
    EXPECT_EQ(recorder_.of(NOTIFY_VIDEO_FRAME_RENDERED).size(), 1u);
    pass();
    EXPECT_TRUE(recorder_.of(NOTIFY_FIRST_FRAME_RENDERED).empty());
    // The only frame was drawn two passes ago and the queue is empty, so the late report must not
    // depend on another frame arriving.
    canvas_->set_pending_first_frame_notify(false);
    pass();
    EXPECT_EQ(recorder_.of(NOTIFY_FIRST_FRAME_RENDERED).size(), 1u);
    EXPECT_EQ(recorder_.of(NOTIFY_VIDEO_FRAME_RENDERED).size(), 1u) << "no new frame was drawn";
}

TEST_F(CanvasRenderTest, EarlyFramesAreHeldAndReexaminedWithoutBeingTakenAgain) {
    // 25 fps: frames 40 ms apart, held while more than the clock's tolerance early.
    for (long position : {0L, 40L, 80L})
        push({1000, position, WRAPPER_FLAG_DATA, 0, 0, 25});
    pass();
    pass();
    ASSERT_EQ(shown_positions(), (std::vector<long>{0, 40})) << "the second frame is due at once after the first";
    pass();
    EXPECT_EQ(shown_positions(), (std::vector<long>{0, 40})) << "80 is early: held";
    // The frame at 80 has already left the queue although it is not drawn: three frames were taken
    // and two shown. A further pass must look at the held frame again, leaving both this count and
    // the number of cache decrease events unchanged.
    const int queued = source_.queued();
    EXPECT_GT(canvas_->next_wait_ms(), 0);
    EXPECT_LE(canvas_->next_wait_ms(), 40) << "the sleep is the clock's wait";
    pass();
    EXPECT_EQ(source_.queued(), queued) << "the held frame is not taken from the queue again";
    EXPECT_EQ(recorder_.of(NOTIFY_DECODE_CACHE_DECREASE).size(), 3u);
    // One frame interval at 25 fps, 1000 / 25 = 40 ms, makes the held frame due.
    now_ += 40;
    pass();
    EXPECT_EQ(shown_positions(), (std::vector<long>{0, 40, 80}));
}

TEST_F(CanvasRenderTest, LateFramesAreDroppedThenDrawnWithTheTooLateEvent) {
    push({1000, 0});
    push({1000, 40});
    pass();  // 0: the serial's first frame
    pass();  // 40: due at once
    ASSERT_EQ(shown_positions(), (std::vector<long>{0, 40}));
    // 80 is due 40 ms after 40; 60 ms after that it is late but tolerated:
    // drawn, and the next one is overdue already.
    push({1000, 80});
    now_ += 40 + 60;
    pass();
    EXPECT_EQ(shown_positions(), (std::vector<long>{0, 40, 80}));
    EXPECT_EQ(canvas_->next_wait_ms(), 0) << "overdue: no sleep";
    // Past the limit by 1 ms: dropped.
    push({1000, 120});
    now_ += 40 + FollowVideoClock::LATE_THRESHOLD_MS + 1;
    pass();
    EXPECT_EQ(shown_positions(), (std::vector<long>{0, 40, 80}));
    // The first drop is silent. The event comes only when a second late frame in a row is drawn in
    // spite of its lateness, so a run of late frames still moves the picture.
    EXPECT_TRUE(recorder_.of(NOTIFY_VIDEO_RENDER_TOO_LATE).empty());
    // Late again right after a drop: drawn and reported.
    push({1000, 160});
    now_ += 40 + FollowVideoClock::LATE_THRESHOLD_MS + 1;
    pass();
    EXPECT_EQ(shown_positions(), (std::vector<long>{0, 40, 80, 160}));
    EXPECT_EQ(recorder_.of(NOTIFY_VIDEO_RENDER_TOO_LATE).size(), 1u);
}

TEST_F(CanvasRenderTest, SeeksDropOldSerialsWithTheirSeiAndFramesBeforeAnAccurateTarget) {
    // The arguments are the new serial, the target and whether the target is exact. One pass then
    // goes through all three frames: 6000 belongs to the old serial, 4000 lies before 5000, and
    // 5000 itself is drawn. A dropped frame does not use up the pass.
    canvas_->seek(1007, 5000, true);
    push({1006, 6000, WRAPPER_FLAG_DATA, 0, 0, 0, true});
    push({1007, 4000, WRAPPER_FLAG_DATA, 0, 0, 0, true});
    push({1007, 5000});
    pass();
    EXPECT_EQ(shown_positions(), std::vector<long>{5000});
    EXPECT_EQ(recorder_.of(NOTIFY_VIDEO_SEI).size(), 1u) << "only the old serial's SEI";
    // Inexact: frames before the target of the new serial are shown.
    canvas_->seek(1008, 9000, false);
    push({1008, 8000});
    pass();
    EXPECT_EQ(shown_positions(), (std::vector<long>{5000, 8000}));
}

TEST_F(CanvasRenderTest, AQualitySwitchShowsTheOldQualityUpToItsPosition) {
    // The audio switch to the same position comes first; the video result below must hold with
    // both requests made.
    canvas_->switch_quality("", ZAUDIO, 60000, 3);
    canvas_->switch_quality("", ZVIDEO, 60000, 3);
    push({1000, 59960, WRAPPER_FLAG_DATA, 2, 1});
    // Still the old quality but no longer before the switch position, so it is dropped and the
    // second pass goes on to the frame of quality serial 3. It is the only frame with SEI, so the
    // single SEI event shows that the data is reported even though the picture is not.
    push({1000, 60000, WRAPPER_FLAG_DATA, 2, 1, 0, true});
    push({1000, 60000, WRAPPER_FLAG_DATA, 3, 2});
    pass();
    pass();
    EXPECT_EQ(node_.shown().size(), 2u);
    EXPECT_EQ(node_.shown()[0].quality_serial, 2);
    EXPECT_EQ(node_.shown()[1].quality_serial, 3);
    EXPECT_EQ(recorder_.of(NOTIFY_VIDEO_SEI).size(), 1u);
    auto changes = recorder_.of(NOTIFY_VIDEO_QUALITY_CHANGED);
    ASSERT_EQ(changes.size(), 2u);
    // From quality 1 to quality 2, under quality serial 3.
    EXPECT_EQ(changes[1].values, (std::vector<int64_t>{1, 2, 3}));
}

TEST_F(CanvasRenderTest, OutOfOrderFramesOfOneSerialAreDropped) {
    push({1000, 400});
    // 360 comes after 400 in the same serial and is dropped. The second pass moves on to -40,
    // which is lower still but opens serial 1001 and is compared with nothing before it.
    push({1000, 360});
    push({1001, -40});
    pass();
    pass();
    // A stream may start before zero: its first frames count too.
    EXPECT_EQ(shown_positions(), (std::vector<long>{400, -40})) << "a new serial starts its order anew";
}

TEST_F(CanvasRenderTest, PausedPassesTakeNoFrameAndSleepTheFullWait) {
    push({1000, 0});
    pass();
    ASSERT_EQ(shown_positions(), std::vector<long>{0});
    push({1000, 40});
    // Makes the waiting frame overdue before the pause. An overdue frame normally means a wait of
    // 0, so paused passes that still looked at it would spin.
    now_ += 40 + FollowVideoClock::LATE_THRESHOLD_MS + 1;
    ASSERT_TRUE(canvas_->pause());
    for (int i = 0; i < 3; ++i)
        pass();
    EXPECT_EQ(shown_positions(), std::vector<long>{0});
    EXPECT_EQ(source_.queued(), 1);
    EXPECT_EQ(canvas_->next_wait_ms(), CanvasRender::MAX_WAIT_MS) << "no hot loop after a late frame";
    canvas_->resume();
    pass();
    // Checks only that the frame is taken after resuming, not whether it is drawn or dropped for
    // being late.
    EXPECT_EQ(source_.queued(), 0);
}

TEST_F(CanvasRenderTest, StartNeedsABoundVideoStreamAndStopReturnsEverything) {
    // A canvas without a decode operation must refuse to start, refuse a null one, and bear null
    // sub renders.
    CanvasRender unbound(new GLCanvasRenderEngine(nullptr, &log_), &clocks_, true, &log_);
    EXPECT_FALSE(unbound.start());
    EXPECT_FALSE(unbound.set_video_decode_operation(nullptr));
    unbound.add_video_sub_render(nullptr);
    EXPECT_FALSE(unbound.add_subtitle_sub_render(nullptr));

    push({1000, 0});
    push({1000, 40, WRAPPER_FLAG_DATA, 0, 0, 25});
    push({1000, 80, WRAPPER_FLAG_DATA, 0, 0, 25});
    pass();
    pass();
    pass();
    auto proxies = std::unique_ptr<std::list<VideoDecodeWrapperReaderProxy *>>(
        canvas_->create_video_decode_wrapper_reader_proxys());
    ASSERT_EQ(proxies->size(), 1u);
    // The three passes have emptied the queue, so frames not yet given back are with the render or
    // the node, and stop() has to return them.
    EXPECT_EQ(proxies->front()->node_size(), 0);
    // The unique_ptr frees only the list, so the proxy inside it is deleted by hand.
    delete proxies->front();
    canvas_->stop();
    EXPECT_FALSE(canvas_->is_start());
    EXPECT_EQ(node_.current(), nullptr);
    EXPECT_FALSE(canvas_->render_one_frame());
    // Every frame went back: the pool hands out its whole capacity again.
    int acquired = 0;
    // push() fails once the pool has no free frame. Nothing takes frames after the stop, so a
    // single frame kept back would end the count at 63.
    while (source_.push({1000, 0}))
        ++acquired;
    EXPECT_EQ(acquired, 64);
}

TEST_F(CanvasRenderTest, SubtitleSwitchingIsReportedOnChange) {
    // Three calls give two events: the repeated true changes nothing and stays silent.
    canvas_->set_subtitle_enable(true);
    canvas_->set_subtitle_enable(true);
    canvas_->set_subtitle_enable(false);
    EXPECT_EQ(events({NOTIFY_SUBTITLE_ENABLED, NOTIFY_SUBTITLE_DISABLED}),
              (std::vector<NotifyType>{NOTIFY_SUBTITLE_ENABLED, NOTIFY_SUBTITLE_DISABLED}));
}

// The render thread itself, with seeks coming from another thread.
TEST(CanvasRenderThreadTest, NoFrameOfANewSerialIsShownBeforeItsTarget) {
    test::CaptureLog log(std::string(), BaseLog::LOG_LEVEL_ERROR);
    SyncClockManager clocks(&log);
    // With room for only 16 frames the seeker soon finds the pool full and has to yield until the
    // render gives frames back, so seeks and passes really overlap.
    test::FrameSource source(&log, 16);
    test::RecordingNode node;
    CanvasRender canvas(new GLCanvasRenderEngine(nullptr, &log), &clocks, false, &log);
    canvas.add_video_sub_render(VideoSubRenderFactory::create_video_sub_render(&clocks, &node, &log));
    ASSERT_TRUE(canvas.set_video_decode_operation(&source));
    ASSERT_TRUE(canvas.start());
    std::thread seeker([&] {
        for (int k = 1; k <= 40; ++k) {
            const int serial = 1000 + k;
            // The seek comes before the first frame of its serial. Of the 11 frames that follow,
            // 40 ms apart, the five from target - 200 to target - 40 must stay hidden.
            canvas.seek(serial, k * 1000L, true);
            for (long position = k * 1000L - 200; position <= k * 1000L + 200; position += 40)
                while (!source.push({serial, position}))
                    std::this_thread::yield();
        }
    });
    seeker.join();
    const auto started = std::chrono::steady_clock::now();
    canvas.stop();
    // Frames may still be queued when the seeker ends; stop() must not play them out first.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));
    // Read after stop(), when no more frames are being shown. Serial 1003 has target 3000, so 2960
    // under that serial would fail.
    for (const auto &shown : node.shown())
        EXPECT_GE(shown.position, (shown.serial - 1000) * 1000L) << "serial " << shown.serial;
    // Without this a render that showed nothing would pass the loop above.
    EXPECT_FALSE(node.shown().empty());
}

}  // namespace
}  // namespace ZMedia
