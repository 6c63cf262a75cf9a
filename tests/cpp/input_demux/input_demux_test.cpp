// The demux thread of one on-demand input: markers, end of stream, parking,
// seeks, pre-buffering and stopping.
#include <sys/resource.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "input_harness.h"
#include "module/stream/read_failure_run.h"
#include "test_env.h"

namespace ZMedia::test {
namespace {

using Clock = std::chrono::steady_clock;

long cpu_ms() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

bool is_end_with_serial(const TakenPacket &packet, int serial) {
    return packet.flag == WRAPPER_FLAG_END && packet.serial == serial;
}

bool is_data(const TakenPacket &packet, int) { return packet.flag == WRAPPER_FLAG_DATA; }

TEST(InputDemux, EveryStreamRunsFromStartMarkerThroughDataToEndMarker) {
    auto element = make_element(fixture("in_av_text.mp4"));
    InputHarness harness;
    ASSERT_TRUE(harness.open(element.get()));
    ASSERT_TRUE(harness.input().start());
    TakenByType taken;
    ASSERT_TRUE(collect(harness.takers(), taken,
                        [](const TakenByType &t) { return ended(t, {AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_AUDIO}); },
                        10000));
    for (AVMediaType type : {AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_AUDIO}) {
        SCOPED_TRACE(type);
        const std::vector<TakenPacket> &packets = taken[type];
        ASSERT_GE(packets.size(), 3u);
        EXPECT_EQ(packets.front().flag, WRAPPER_FLAG_START);
        EXPECT_EQ(packets.front().position, -1);
        EXPECT_EQ(packets.back().position, -1);
        for (size_t i = 1; i + 1 < packets.size(); ++i) {
            EXPECT_EQ(packets[i].flag, WRAPPER_FLAG_DATA);
            EXPECT_EQ(packets[i].codec_type, type);
            // Audio starts a little before zero: the encoder's priming samples.
            EXPECT_GT(packets[i].position, -100);
            EXPECT_GT(packets[i].size, 0);
        }
    }
    // Six seconds at 25 frames a second.
    EXPECT_EQ(taken[AVMEDIA_TYPE_VIDEO].size(), 150u + 2);
    EXPECT_EQ(taken[AVMEDIA_TYPE_VIDEO][1].avg_fps, 25);

    // One 40003 per data packet and per end marker, none for the start markers;
    // the last is raised just after its marker was queued.
    size_t data = taken[AVMEDIA_TYPE_VIDEO].size() + taken[AVMEDIA_TYPE_AUDIO].size() - 4;
    ASSERT_TRUE(harness.recorder.wait_for_count(NOTIFY_INPUT_CACHE_INCREASE, int(data + 2), 2000));
    auto increases = harness.recorder.of(NOTIFY_INPUT_CACHE_INCREASE);
    ASSERT_EQ(increases.size(), data + 2);
    int end_reports = 0;
    for (const Notification &event : increases) {
        EXPECT_EQ(event.argc, 7);
        EXPECT_EQ(event.stream_index, event.media_type == AVMEDIA_TYPE_VIDEO ? 0 : 1);
        if (event.number(4) == WRAPPER_FLAG_END) {
            ++end_reports;
            EXPECT_EQ(event.numbers, (std::vector<int64_t>{0, 0, 0, 0, WRAPPER_FLAG_END, 0, 0}));
        } else {
            EXPECT_EQ(event.number(4), WRAPPER_FLAG_DATA);
            EXPECT_GT(event.number(1), 0);
        }
    }
    EXPECT_EQ(end_reports, 2);
    EXPECT_EQ(harness.recorder.count(NOTIFY_STREAM_END_WITHOUT_PACKET), 0);
}

TEST(InputDemux, PacketsCarryTheDisplayRotation) {
    auto element = make_element(fixture("in_video_rotated.mp4"));
    InputHarness harness;
    ASSERT_TRUE(harness.open(element.get()));
    ASSERT_TRUE(harness.input().start());
    TakenPacket packet;
    ASSERT_TRUE(harness.taker(AVMEDIA_TYPE_VIDEO)->take_until(packet, 5000, is_data, 0));
    // The matrix turns the picture 90 degrees counter-clockwise.
    EXPECT_FLOAT_EQ(packet.rotation, -270);
}

TEST(InputDemux, StreamWithoutPacketsEndsWithAReportInsteadOfAMarker) {
    auto element = make_element(fixture("in_audio_empty.mp4"));
    InputHarness harness;
    ASSERT_TRUE(harness.open(element.get()));
    ASSERT_EQ(harness.infos().size(), 2u);
    ASSERT_TRUE(harness.input().start());
    TakenByType taken;
    ASSERT_TRUE(collect(harness.takers(), taken,
                        [](const TakenByType &t) { return ended(t, {AVMEDIA_TYPE_VIDEO}); }, 5000));
    ASSERT_TRUE(harness.recorder.wait_for_count(NOTIFY_STREAM_END_WITHOUT_PACKET, 1, 2000));
    auto reports = harness.recorder.of(NOTIFY_STREAM_END_WITHOUT_PACKET);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].media_type, AVMEDIA_TYPE_AUDIO);
    EXPECT_EQ(reports[0].argc, 0);
    // The audio queue held its start marker only.
    std::vector<TakenPacket> &audio = taken[AVMEDIA_TYPE_AUDIO];
    TakenPacket packet;
    while (harness.taker(AVMEDIA_TYPE_AUDIO)->take(packet, 50))
        audio.push_back(packet);
    ASSERT_EQ(audio.size(), 1u);
    EXPECT_EQ(audio[0].flag, WRAPPER_FLAG_START);
}

// A video-only on-demand input that has run to its end once.
class InputDemuxAtEnd : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(harness.open(element.get()));
        ASSERT_TRUE(harness.input().start());
        video = harness.taker(AVMEDIA_TYPE_VIDEO);
        ASSERT_TRUE(video->take_until(packet, 5000, is_end_with_serial, 0));
    }

    std::unique_ptr<StreamElement> element = make_element(fixture("in_video_rotated.mp4"));
    InputHarness harness;
    PacketTaker *video = nullptr;
    TakenPacket packet;
};

TEST_F(InputDemuxAtEnd, ParksWithoutCpuAndASeekWakesIt) {
    long before = cpu_ms();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LT(cpu_ms() - before, 60) << "the parked loop should wait, not spin";
    EXPECT_FALSE(video->take(packet, 1));

    long actual = 0;
    ASSERT_TRUE(harness.input().seek(3500, false, 7, actual));
    // One key frame a second: the seek lands on the one at 3 s.
    EXPECT_EQ(actual, 3000);
    ASSERT_TRUE(video->take(packet, 2000));
    EXPECT_EQ(packet.flag, WRAPPER_FLAG_DATA);
    EXPECT_EQ(packet.serial, 7);
    EXPECT_EQ(packet.position, 3000);
    EXPECT_TRUE(video->take_until(packet, 5000, is_end_with_serial, 7));
}

TEST_F(InputDemuxAtEnd, SeeksRightAtTheEndNeverLeaveTheLoopStuck) {
    long end = harness.duration();
    int serial = 0;
    for (int round = 0; round < 60; ++round) {
        long actual = 0;
        // Every third round two seeks in a row, the first one racing the end pass.
        if (round % 3 == 2) {
            ASSERT_TRUE(harness.input().seek(end, round % 2 == 0, ++serial, actual));
        }
        ASSERT_TRUE(harness.input().seek(end, round % 2 == 1, ++serial, actual));
        ASSERT_TRUE(video->take_until(packet, 3000, is_end_with_serial, serial)) << "round " << round;
    }
}

TEST(InputDemux, SeekWhoseReadAddsAStreamLeavesThePacketsInFlightAlone) {
    // The audio of this playlist starts with its second segment: the read after a seek
    // there makes the format library add a stream, which moves the stream list that the
    // demux thread reads each packet's stream from.
    auto element = make_element(fixture("in_hls_late_audio/index.m3u8"));
    InputHarness harness;
    ASSERT_TRUE(harness.open(element.get(), 1, false, nullptr, nullptr, true, 40));
    ASSERT_EQ(harness.infos().size(), 1u);
    ASSERT_TRUE(harness.input().start());
    // Pre-buffering, it pauses itself after its tenth packet. Nothing here touches what
    // the demux thread holds, so the race detector sees its last packet unordered
    // against the seek unless the input itself orders them.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    long actual = 0;
    ASSERT_TRUE(harness.input().seek(4500, false, 3, actual));
    ASSERT_TRUE(harness.input().resume());
    PacketTaker *video = harness.taker(AVMEDIA_TYPE_VIDEO);
    TakenPacket packet;
    ASSERT_TRUE(video->take_until(packet, 5000, [](const TakenPacket &p, int) { return p.serial == 3; }, 0));
    EXPECT_EQ(packet.position, actual);
}

TEST(InputDemux, PendingInputSendsNoStartMarkerAndPausesAtAQuarterOfTheQueue) {
    auto element = make_element(fixture("in_av_text.mp4"), ZVIDEO);
    InputHarness harness;
    ASSERT_TRUE(harness.open(element.get(), 1, false, nullptr, nullptr, true, 40));
    ASSERT_TRUE(harness.input().start());
    WrapperMultiQueue<PacketWrapper> *queue = harness.queue(AVMEDIA_TYPE_VIDEO);
    auto deadline = Clock::now() + std::chrono::seconds(5);
    while (queue->node_size() < 10 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(queue->node_size(), 10);
    TakenPacket packet;
    ASSERT_TRUE(harness.taker(AVMEDIA_TYPE_VIDEO)->take(packet, 100));
    EXPECT_EQ(packet.flag, WRAPPER_FLAG_DATA);
    // Resumed, it sends until the queue is a quarter full again.
    harness.input().resume();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(queue->node_size(), 10);
}

TEST(InputDemuxStop, StopEndsAThreadStalledOnAFullPool) {
    auto element = make_element(fixture("in_av_text.mp4"), ZVIDEO);
    InputHarness harness;
    ASSERT_TRUE(harness.open(element.get(), 1, false, nullptr, nullptr, false, 2));
    ASSERT_TRUE(harness.input().start());
    auto deadline = Clock::now() + std::chrono::seconds(5);
    while (harness.queue(AVMEDIA_TYPE_VIDEO)->node_size() < 2 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    auto start = Clock::now();
    EXPECT_TRUE(harness.input().stop());
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(), 500);
    EXPECT_FALSE(harness.input().stop());
    EXPECT_FALSE(harness.input().start());
}

// The rule that ends an on-demand input whose reads keep failing.
TEST(InputReadFailureRun, EndsAfterTheSameErrorTooOftenOrForTooLong) {
    struct Step {
        int error;  // 0: a packet
        int64_t at_ms;
        bool goes_on;
    };
    struct Case {
        const char *name;
        std::vector<Step> steps;
        int repeat_last;  // the last step again this many times, each 1 ms later
        bool last_goes_on;
    };
    const int eio = AVERROR(EIO), enomem = AVERROR(ENOMEM);
    const Case cases[] = {
        {"49 same errors go on", {{0, 0, true}, {enomem, 1, true}}, 48, true},
        {"the 50th ends", {{0, 0, true}, {enomem, 1, true}}, 49, false},
        {"another error starts the count again", {{0, 0, true}, {enomem, 1, true}, {eio, 40, true}}, 48, true},
        {"a packet starts the count again", {{0, 0, true}, {enomem, 1, true}, {0, 40, true}, {enomem, 41, true}}, 48,
         true},
        {"a slow retry: 5 s without a packet", {{0, 0, true}, {eio, 4999, true}, {eio, 5000, false}}, 0, false},
        {"time runs from the last packet", {{0, 0, true}, {0, 3000, true}, {eio, 7999, true}}, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReadFailureRun run;
        bool goes_on = true;
        for (const Step &step : c.steps) {
            if (step.error == 0) {
                run.succeed(step.at_ms * 1000);
                continue;
            }
            goes_on = run.fail(step.error, step.at_ms * 1000);
            EXPECT_EQ(goes_on, step.goes_on) << "at " << step.at_ms;
        }
        for (int i = 1; i <= c.repeat_last; ++i)
            goes_on = run.fail(c.steps.back().error, (c.steps.back().at_ms + i) * 1000);
        EXPECT_EQ(goes_on, c.last_goes_on);
    }
}

}  // namespace
}  // namespace ZMedia::test
