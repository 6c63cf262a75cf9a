// A seek on the real stages: a local MP4 through composite, decoder,
// pre-transformer and the audio render on the stand-in device.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "eventually.h"
#include "local_pipeline.h"
#include "module/seek/seek_synchronizer.h"
#include "test_env.h"

namespace ZMedia::test {
namespace {

// Hands the finish position from the thread that reports it to the waiting test. A position of -1
// stands for "not told yet", so a report that came before wait() is not lost.
class Finish : public SeekSynchronizerFinishListener {
public:
    void on_seek_synchronizer_finish(long position) override {
        std::lock_guard<std::mutex> lock(mutex_);
        position_ = position;
        cv_.notify_all();
    }
    bool wait(long &position) {
        std::unique_lock<std::mutex> lock(mutex_);
        // After 20 seconds without a report this gives up and leaves the caller's `position`
        // untouched.
        if (!cv_.wait_for(lock, std::chrono::seconds(20), [this] { return position_ >= 0; }))
            return false;
        position = position_;
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    long position_ = -1;
};

TEST(SeekPipeline, BothHeadsCarryTheNewSerialAndAudioStartsAtTheTarget) {
    LocalPipeline::Options options;
    options.audio_render = true;
    LocalPipeline pipeline(fixture("h264_aac_10s.mp4"), options);
    ASSERT_TRUE(pipeline.open());
    DecoderComponentInfo *video_stream = pipeline.stream_of(AVMEDIA_TYPE_VIDEO);
    ASSERT_NE(video_stream, nullptr);
    WrapperReader<Decoder::FrameWrapper> *video_reader = pipeline.decoder.create_codec_frame_queue_reader(video_stream);
    ASSERT_NE(video_reader, nullptr);
    pipeline.start();
    // Let the queues fill with the first serial.
    ASSERT_TRUE(eventually([&] { return video_reader->node_size() > 3; }, 10000));

    // What the seeking state does: pause the renders, seek every stage, synchronise.
    const long target = 6000;
    pipeline.audio_render->pause();
    long actual = 0;
    // The composite hands out the serial that marks everything read after this seek. It must come
    // first, because the later stages and the synchroniser are given that same number.
    const int serial = pipeline.composite.seek(target, false, actual);
    ASSERT_GT(serial, 0);
    pipeline.decoder.seek(serial, target, true);
    pipeline.pre_transformer.seek(serial, target, true);
    pipeline.audio_render->seek(serial, target, true);
    SeekSynchronizer synchronizer(&pipeline.log);
    SeekSynchronizer::VideoReaders video_readers;
    video_readers.push_back(std::make_unique<VideoDecodeWrapperReaderProxy>(&pipeline.log, video_reader));
    Finish finish;
    // The synchroniser receives its own audio proxy; another is created further down to look at
    // the head.
    ASSERT_TRUE(synchronizer.start(
        std::move(video_readers),
        SeekSynchronizer::AudioReader(pipeline.audio_render->create_audio_render_transform_wrapper_reader_proxy()),
        serial, target, true, &finish));
    long position = 0;
    ASSERT_TRUE(finish.wait(position));
    // Stopping before the peeks keeps the search from taking elements while the heads are
    // inspected.
    synchronizer.stop();

    Decoder::FrameWrapper *video_head = video_reader->peek(1000);
    ASSERT_NE(video_head, nullptr);
    EXPECT_EQ(video_head->serial(), serial);
    EXPECT_EQ(video_head->wrapper_flag(), WRAPPER_FLAG_DATA);
    // The seek is exact, so a frame before 6000 ms must have been discarded. No upper bound is set
    // for video.
    EXPECT_GE(video_head->position(), target);
    std::unique_ptr<AudioRenderTransformWrapperReaderProxy> audio(
        pipeline.audio_render->create_audio_render_transform_wrapper_reader_proxy());
    AudioPreTransformFrameWrapper *audio_head = audio->peek(1000);
    ASSERT_NE(audio_head, nullptr);
    EXPECT_EQ(audio_head->serial(), serial);
    EXPECT_EQ(audio_head->wrapper_flag(), WRAPPER_FLAG_DATA);
    EXPECT_GE(audio_head->position(), target);
    // Audio must start within 100 ms of the target, in 6000 to 6099 ms; a later head would mean
    // that sound after the target was dropped too.
    EXPECT_LT(audio_head->position(), target + 100);
    EXPECT_EQ(position, audio_head->position()) << "the listener hears where audio starts";
    // The reader created by hand is given back while the decoder is still running, before the
    // pipeline stops.
    pipeline.decoder.recycle_codec_frame_queue_reader(video_stream, &video_reader);
    pipeline.audio_render->resume();
    pipeline.stop();
}

}  // namespace
}  // namespace ZMedia::test
