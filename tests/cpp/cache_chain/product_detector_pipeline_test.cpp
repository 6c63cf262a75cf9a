// The product detector on the real stages: a local file decoded while the
// detector counts, and a live start whose server stalls.
#include <gtest/gtest.h>

#include "component/detector/cache_chain_product_detector.h"
#include "local_pipeline.h"
#include "notify_recorder.h"
#include "scripted_server.h"
#include "test_env.h"

namespace ZMedia::test {
namespace {

BufferingSetting player_marks() {
    BufferingSetting setting;
    setting.video_low = 1;
    setting.audio_low = 1;
    setting.video_high = 4;
    setting.audio_high = 4;
    setting.live_video_catch_up = 1000;
    setting.live_audio_catch_up = 1000;
    return setting;
}

TEST(ProductDetectorPipeline, LocalFileEndsBufferingAndReportsThroughput) {
    LocalPipeline::Options options;
    options.video_taker = true;
    LocalPipeline pipeline(fixture("h264_aac_10s.mp4"), options);
    ASSERT_TRUE(pipeline.open());
    BufferingSetting setting = player_marks();
    CacheChainProductDetector detector(&pipeline.log);
    NotifyRecorder recorder;
    detector.add_notify_listener(&recorder);
    detector.start(&pipeline.composite, &pipeline.decoder, &pipeline.pre_transformer, pipeline.video_taker.get(),
                   nullptr, nullptr, &setting, nullptr, VOD_SINGLE);
    pipeline.start();
    ASSERT_TRUE(recorder.wait_for_count(NOTIFY_BUFFERING_END, 1, 10000));
    // Two one-second reports, the first of which may cover the start.
    ASSERT_TRUE(recorder.wait_for_count(NOTIFY_BITRATE, 2, 10000));
    detector.stop();
    pipeline.stop();

    EXPECT_EQ(recorder.count(NOTIFY_BUFFERING_START), 1) << "only the subscription's";
    EXPECT_EQ(recorder.of(NOTIFY_BUFFERING_END)[0].number(0), VOD_SINGLE);
    int64_t bytes = 0, frames = 0;
    for (const Notification &n : recorder.of(NOTIFY_DOWNLOAD)) {
        bytes += n.number(0);
        EXPECT_GE(n.number(1), 0);
        EXPECT_LE(n.number(1), 10100);
    }
    for (const Notification &n : recorder.of(NOTIFY_FPS))
        frames += n.number(0);
    EXPECT_GT(bytes, 10000) << "the input queues filled";
    EXPECT_GT(frames, 0) << "the taker took decoded frames";
    EXPECT_LE(frames, 300) << "no more than the file has";
    bool some_bitrate = false;
    for (const Notification &n : recorder.of(NOTIFY_BITRATE)) {
        // What the queues hold, in bits a second: within a wide band around the file's.
        EXPECT_GE(n.number(0), 0);
        EXPECT_LT(n.number(0), 50'000'000);
        some_bitrate = some_bitrate || n.number(0) > 0;
    }
    EXPECT_TRUE(some_bitrate);
}

TEST(ProductDetectorPipeline, LiveStartOnAStalledServerStartsBuffering) {
    // The server sends the head of the stream, then nothing.
    ScriptedServer server(R"({"/live.flv": {"file": "net_av.flv", "drop_after": 60000, "stall": 30}})",
                          ScriptedServer::Options{fixtures_dir(), "", ""});
    ASSERT_FALSE(server.url().empty());
    LocalPipeline::Options options;
    options.live = true;
    options.video_taker = true;
    LocalPipeline pipeline(server.url() + "/live.flv", options);
    ASSERT_TRUE(pipeline.open());
    BufferingSetting setting = player_marks();
    // Whatever the head decodes into stays below these.
    setting.video_low = 1000;
    setting.audio_low = 1000;
    CacheChainProductDetector detector(&pipeline.log);
    NotifyRecorder recorder;
    detector.start(&pipeline.composite, &pipeline.decoder, &pipeline.pre_transformer, pipeline.video_taker.get(),
                   nullptr, nullptr, &setting, nullptr, LIVE);
    detector.add_notify_listener(&recorder);
    EXPECT_EQ(recorder.count(NOTIFY_BUFFERING_END), 1) << "a live start is not buffering";
    pipeline.start();
    ASSERT_TRUE(recorder.wait_for_count(NOTIFY_BUFFERING_START, 1, 15000));
    EXPECT_EQ(recorder.of(NOTIFY_BUFFERING_START)[0].number(0), LIVE);
    detector.stop();
    pipeline.stop();
}

}  // namespace
}  // namespace ZMedia::test
