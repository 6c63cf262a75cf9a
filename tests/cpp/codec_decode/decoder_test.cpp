/*
 * Runs the real Decoder between a PacketSource, which supplies packets from fixture files, and
 * FrameCollectors, which read the decoded frames as a render would. The fixture wires these up in
 * open() and start() and takes them down in finish(). The tests compare frames, markers, serials
 * and notifications with the numbers known for each file. Most work happens on other threads, so a
 * test either waits for the end marker or polls with eventually() before it looks. Special
 * component factories count codec opens, refuse input or shift timestamps.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <thread>

#include "capture_log.h"
#include "decode_harness.h"
#include "module/codec/decoder.h"
#include "module/codec/soft_decoder_component.h"
#include "module/codec/soft_decoder_component_factory.h"
#include "packet_source.h"
#include "test_env.h"

namespace ZMedia {
namespace {

using test::eventually;
using test::FrameCollector;
using test::PacketSource;
using test::SeenFrame;

constexpr DecodePriority kSoftware = 2;

// A software component that counts how often its codec was opened.
class CountingComponent : public SoftDecoderComponent {
public:
    // The three fixed arguments after notify match those FactoryOf passes, so this component
    // differs from a plain software one only by its counter.
    CountingComponent(BaseLog *log, FrameOutput *output, IInputStreamCompositeOperation *composite,
                      SubInputStreamInfo *info, NotifyListenerCollection *notify, std::atomic<int> &opens)
        : SoftDecoderComponent(log, output, composite, info, notify, nullptr, true, nullptr), opens_(opens) {}

protected:
    bool reset_decoder_context(AVCodecParameters *parameters) override {
        // Counted before the base class tries, so a failed open counts as well.
        ++opens_;
        return SoftDecoderComponent::reset_decoder_context(parameters);
    }

private:
    // A reference to the test's own counter: it can be read while the component is alive or after
    // it is gone. It is atomic because the decoder's threads add to it while the test has its own.
    std::atomic<int> &opens_;
};

class CountingFactory : public IDecoderComponentFactory {
public:
    // Only a reference to the map is kept, so the map has to outlive the decoder. Map entries stay
    // where they are, which lets components hold references to the counters.
    explicit CountingFactory(std::map<AVMediaType, std::atomic<int>> &opens) : opens_(opens) {}
    IDecoderComponent *create_decoder_componet(IWrapperMultiQueueSendable<CodecFrameWrapper<GL2DTexture>> *output,
                                               IInputStreamCompositeOperation *composite, SubInputStreamInfo *info,
                                               NotifyListenerCollection *notify, DecodePriority,
                                               BaseLog *log) override {
        // operator[] would insert a counter for a media type it does not know, so the test creates
        // the entries it needs beforehand. The priority is ignored: every stream gets this
        // component.
        return new CountingComponent(log, output, composite, info, notify, opens_[info->get_media_type()]);
    }

private:
    std::map<AVMediaType, std::atomic<int>> &opens_;
};

// Opens nothing: every packet then meets a codec that refuses input.
class UnopenedComponent : public SoftDecoderComponent {
public:
    using SoftDecoderComponent::SoftDecoderComponent;

protected:
    bool reset_decoder_context(AVCodecParameters *parameters) override {
        // The old context is released before the member is overwritten, or a second reset would
        // leak it.
        free_codec_context();
        codec_context_ = avcodec_alloc_context3(nullptr);
        // Success is reported although avcodec_open2 was never called. Decoding therefore gets
        // past the open step, and the failure shows up only when the codec is used.
        return codec_context_ != nullptr;
    }
};

// Moves every packet far into the future, as a damaged or hostile
// container may: milliseconds of such a timestamp still fit, its product
// with 1000 does not.
class FarFutureComponent : public SoftDecoderComponent {
public:
    // Times 1000 this leaves just 807 below INT64_MAX, so a timestamp of 1 or more on top of it
    // already overflows a plain multiplication by 1000.
    static constexpr int64_t kOffset = INT64_MAX / 1000;

    using SoftDecoderComponent::SoftDecoderComponent;

    void before_send_packet(PacketWrapper *packet, bool) override {
        AVPacket *data = packet->packet();
        // AV_NOPTS_VALUE marks a missing timestamp. Adding the offset would turn it into an
        // ordinary number and the decoder could no longer tell that it was missing.
        if (data->pts != AV_NOPTS_VALUE)
            data->pts += kOffset;
        if (data->dts != AV_NOPTS_VALUE)
            data->dts += kOffset;
    }
};

// A component of type C, reporting directly, for every stream.
template <typename C>
class FactoryOf : public IDecoderComponentFactory {
public:
    IDecoderComponent *create_decoder_componet(IWrapperMultiQueueSendable<CodecFrameWrapper<GL2DTexture>> *output,
                                               IInputStreamCompositeOperation *composite, SubInputStreamInfo *info,
                                               NotifyListenerCollection *notify, DecodePriority,
                                               BaseLog *log) override {
        // The constructor arguments have to fit every C used here; both components inherit theirs
        // from SoftDecoderComponent.
        return new C(log, output, composite, info, notify, nullptr, true, nullptr);
    }
};

class DecoderTest : public ::testing::Test {
protected:
    // Locals of the test body, such as collectors, are destroyed before this runs. A test that
    // calls finish() itself must reset its collectors first, because they use the decoder to give
    // back their readers.
    void TearDown() override { finish(); }

    // The composite's files through a decoder built on factory.
    bool open(std::vector<std::string> files, int packet_capacity = 64, bool send_data = true,
              IDecoderComponentFactory *factory = nullptr) {
        // The list is taken by value, so the names can be replaced by fixture paths without
        // touching the caller's strings.
        for (std::string &file : files)
            file = test::fixture(file);
        source_ = std::make_unique<PacketSource>(&log_, files, packet_capacity, send_data);
        // The factory is handed over as a raw pointer and not deleted by the tests.
        decoder_ = std::make_unique<Decoder>(&log_, factory ? factory : new SoftDecoderComponentFactory());
        decoder_->add_notify_listener(&listener_);
        return source_->opened();
    }

    void start(int video_cache = 8, int audio_cache = 16) {
        // Setting the composite creates the stream infos, so info() and collect() find something
        // only after this call. It comes before the decoder starts, and the source starts last,
        // when there is someone to take its packets.
        decoder_->set_input_stream_composite_operation(source_.get(), kSoftware, video_cache, audio_cache);
        decoder_->start();
        source_->start();
    }

    // Returns the first stream of the type, or null when the file has none or the decoder has no
    // components yet.
    DecoderComponentInfo *info(AVMediaType type) {
        for (int i = 0; i < decoder_->get_decode_component_info_count(); ++i)
            if (decoder_->get_decoder_component_info(i)->get_media_type() == type)
                return decoder_->get_decoder_component_info(i);
        return nullptr;
    }

    std::unique_ptr<FrameCollector> collect(AVMediaType type, int ends = 1) {
        DecoderComponentInfo *stream = info(type);
        // ASSERT_NE cannot be used in a function that returns a value, hence EXPECT_NE and the
        // null check in the return.
        EXPECT_NE(stream, nullptr);
        return stream ? std::make_unique<FrameCollector>(*decoder_, stream, ends) : nullptr;
    }

    // Consumers first, then the decoder, then the input: the stop order of the player.
    void finish() {
        collectors_.clear();
        // The null checks allow a second call: tests that loop over files finish each round
        // themselves, and TearDown calls this once more.
        if (decoder_)
            decoder_->stop();
        if (source_) {
            source_->stop();
            // Checked after both sides have stopped, when no component may still hold a reader.
            EXPECT_EQ(source_->readers_out(), 0) << "every packet reader goes back";
        }
        // The decoder was given a raw pointer to the source, so it has to go first.
        decoder_.reset();
        source_.reset();
    }

    // The listener is shared by all rounds of a test and is not cleared, so in a loop this covers
    // the earlier rounds too.
    void expect_no_errors() {
        EXPECT_TRUE(listener_.events(NOTIFY_DECODE_SEND_PACKET_ERROR).empty());
        EXPECT_TRUE(listener_.events(NOTIFY_DECODE_OPEN_CODEC_ERROR).empty());
        EXPECT_TRUE(listener_.events(NOTIFY_DECODE_RECEIVE_FRAME_ERROR).empty());
    }

    // The log and the listener are declared before the source and the decoder that point to them,
    // so they are destroyed after them.
    test::CaptureLog log_{"", BaseLog::LOG_LEVEL_ERROR};
    test::RecordingListener listener_;
    std::unique_ptr<PacketSource> source_;
    std::unique_ptr<Decoder> decoder_;
    std::vector<std::unique_ptr<FrameCollector>> collectors_;
};

TEST_F(DecoderTest, EveryPacketOfAnIPBStreamComesOutAsOneFrame) {
    ASSERT_TRUE(open({"codec_ibp.mp4"}));
    start();
    auto video = collect(AVMEDIA_TYPE_VIDEO);
    ASSERT_TRUE(video->wait());
    std::vector<SeenFrame> frames = video->frames();
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames.front().flag, WRAPPER_FLAG_START);
    // Start and end markers travel in the same queue as the pictures and carry -1 as their
    // position. data_frames() leaves them out before positions are compared.
    EXPECT_EQ(frames.front().position, -1);
    EXPECT_EQ(frames.back().flag, WRAPPER_FLAG_END);
    EXPECT_EQ(frames.back().position, -1);
    std::vector<SeenFrame> data = video->data_frames();
    EXPECT_EQ(static_cast<int>(data.size()), source_->data_packets(AVMEDIA_TYPE_VIDEO));
    // The fixed number guards the comparison above it, which would also hold if both sides were 0.
    EXPECT_EQ(data.size(), 100u);
    for (size_t i = 1; i < data.size(); ++i)
        EXPECT_EQ(data[i].position - data[i - 1].position, 40) << "frame " << i << " in presentation order";
    // One report per packet taken, however often the codec asked for it again,
    // and one per frame queued.
    EXPECT_EQ(listener_.events(NOTIFY_INPUT_CACHE_DECREASE).size(), 100u);
    EXPECT_EQ(listener_.events(NOTIFY_DECODE_CACHE_INCREASE).size(), 100u);
    expect_no_errors();
}

TEST_F(DecoderTest, FramesAfterASeekAreAllFromTheNewPosition) {
    // The input lands on the key frame at 3000 either way; an accurate seek
    // also drops the pictures before its position.
    struct Case {
        long position;
        bool accurate;
        size_t frames;
        long first;
    };
    // The file has 100 pictures 40 ms apart, so from 3000 to 3960 there are 25. The accurate seek
    // to 3020 drops the one at 3000, which leaves 24 and makes 3040 the first.
    const Case cases[] = {{3020, false, 25, 3000}, {3020, true, 24, 3040}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.accurate ? "accurate" : "key frame");
        // Small pools: the input and the decoder stall early in the file.
        ASSERT_TRUE(open({"codec_ibp.mp4"}, 16));
        start(4);
        // Full: every packet but the one the decoder holds while it waits for a free frame.
        ASSERT_TRUE(eventually([&] { return source_->queued(AVMEDIA_TYPE_VIDEO) == 15; }));
        // The source seeks first because it hands out the new serial, and the decoder needs that
        // serial to tell old packets from new ones.
        int serial = source_->seek(c.position);
        ASSERT_EQ(serial, 1);
        decoder_->seek(serial, c.position, c.accurate);
        // Nobody reads before the seek. The frames decoded earlier are therefore still queued, and
        // the check on the order of serials can meet both kinds.
        auto video = collect(AVMEDIA_TYPE_VIDEO);
        ASSERT_TRUE(video->wait());

        std::vector<SeenFrame> after;
        bool new_serial_seen = false;
        for (const SeenFrame &frame : video->frames()) {
            // Frames of the old serial are allowed at the front; once the new serial has appeared,
            // none may follow.
            if (frame.serial == serial)
                new_serial_seen = true;
            else
                EXPECT_FALSE(new_serial_seen) << "a frame of the old serial after the new one";
            if (frame.serial == serial && frame.flag == WRAPPER_FLAG_DATA)
                after.push_back(frame);
        }
        ASSERT_EQ(after.size(), c.frames);
        EXPECT_EQ(after.front().position, c.first);
        for (const SeenFrame &frame : after)
            EXPECT_GE(frame.position, c.first) << "a picture from before the seek left in the codec";
        // The last wrapper is the end marker, and it must carry the new serial as well, or a
        // consumer would take it for the end of the old run.
        EXPECT_EQ(video->frames().back().serial, serial);
        expect_no_errors();
        // The collector gives its reader back to the decoder, which finish() destroys.
        video.reset();
        finish();
    }
}

TEST_F(DecoderTest, SeekAfterTheEndWakesTheParkedDecoder) {
    ASSERT_TRUE(open({"codec_ibp.mp4"}));
    start();
    // Two end markers are expected, so the collector keeps reading past the first one while the
    // decoder is parked.
    auto video = collect(AVMEDIA_TYPE_VIDEO, 2);
    // The seek must come after the first end has been seen; any earlier and it would interrupt
    // running decoding instead of waking a parked task.
    ASSERT_TRUE(eventually([&] {
        std::vector<SeenFrame> frames = video->frames();
        return !frames.empty() && frames.back().flag == WRAPPER_FLAG_END;
    }));
    int serial = source_->seek(2000);
    ASSERT_EQ(serial, 1);
    decoder_->seek(serial, 2000, false);
    ASSERT_TRUE(video->wait());

    std::vector<SeenFrame> frames = video->frames();
    size_t first_end = 0;
    while (frames[first_end].flag != WRAPPER_FLAG_END)
        ++first_end;
    // Everything after the first end marker belongs to the second run. It holds the 50 pictures
    // from 2000 to 3960 and the end, with no new start marker.
    std::vector<SeenFrame> again(frames.begin() + first_end + 1, frames.end());
    ASSERT_EQ(again.size(), 51u) << "the last two seconds and an end marker";
    // The bound leaves out the last element, which is the end marker and is checked after the
    // loop.
    for (size_t i = 0; i + 1 < again.size(); ++i) {
        EXPECT_EQ(again[i].flag, WRAPPER_FLAG_DATA);
        EXPECT_EQ(again[i].serial, serial);
        EXPECT_EQ(again[i].position, 2000 + 40 * static_cast<long>(i));
    }
    EXPECT_EQ(again.back().flag, WRAPPER_FLAG_END);
    EXPECT_EQ(again.back().serial, serial);
    expect_no_errors();
}

TEST_F(DecoderTest, PausedDecoderTakesNothingUntilResumed) {
    ASSERT_TRUE(open({"codec_ibp.mp4"}, 16));
    decoder_->set_input_stream_composite_operation(source_.get(), kSoftware, 8, 16);
    // Paused before the start, so that no packet can slip through between the two calls.
    EXPECT_TRUE(decoder_->pause());
    decoder_->start();
    source_->start();
    auto video = collect(AVMEDIA_TYPE_VIDEO);
    // All 16 packets of the pool are queued, so the decoder holds none of them; one that had taken
    // a packet would leave 15.
    ASSERT_TRUE(eventually([&] { return source_->queued(AVMEDIA_TYPE_VIDEO) == 16; }));
    // Gives a decoder that ignores the pause time to show itself, as there is no event to wait for
    // when nothing should happen.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(video->frames().empty());
    EXPECT_TRUE(listener_.events(NOTIFY_INPUT_CACHE_DECREASE).empty());

    decoder_->resume();
    ASSERT_TRUE(video->wait());
    EXPECT_EQ(video->data_frames().size(), 100u);
    expect_no_errors();
}

TEST_F(DecoderTest, ChangedStreamParametersReopenTheCodec) {
    std::map<AVMediaType, std::atomic<int>> opens;
    // Both counters are created here, before any component asks for its own.
    opens[AVMEDIA_TYPE_VIDEO] = 0;
    opens[AVMEDIA_TYPE_AUDIO] = 0;
    ASSERT_TRUE(open({"codec_size_change/first.ts", "codec_size_change/second.ts"}, 64, true, new CountingFactory(opens)));
    start();
    auto video = collect(AVMEDIA_TYPE_VIDEO);
    auto audio = collect(AVMEDIA_TYPE_AUDIO);
    ASSERT_TRUE(video->wait());
    ASSERT_TRUE(audio->wait());

    std::vector<SeenFrame> pictures = video->data_frames();
    ASSERT_FALSE(pictures.empty());
    EXPECT_EQ(pictures.front().width, 320);
    EXPECT_EQ(pictures.front().height, 240);
    EXPECT_EQ(pictures.back().width, 640);
    EXPECT_EQ(pictures.back().height, 480);
    // One picture for every packet across the change: the pictures still inside the first codec
    // must come out before it is replaced.
    EXPECT_EQ(static_cast<int>(pictures.size()), source_->data_packets(AVMEDIA_TYPE_VIDEO));
    std::vector<SeenFrame> sound = audio->data_frames();
    ASSERT_FALSE(sound.empty());
    EXPECT_EQ(sound.front().sample_rate, 44100);
    EXPECT_EQ(sound.back().sample_rate, 48000);
    // One open for each of the two files. More would mean the codec is reopened without a change,
    // fewer that the change went unnoticed.
    EXPECT_EQ(opens[AVMEDIA_TYPE_VIDEO], 2);
    EXPECT_EQ(opens[AVMEDIA_TYPE_AUDIO], 2);
    expect_no_errors();
}

TEST_F(DecoderTest, QualitySwitchDropsTheOldQualityPastTheSwitchPosition) {
    // The second file is the new quality (quality serial 1); the old one runs
    // from 1480 to 3440 ms, one picture every 40 ms.
    constexpr long kSwitchPosition = 2400;
    ASSERT_TRUE(open({"codec_size_change/first.ts", "codec_size_change/second.ts"}));
    decoder_->set_input_stream_composite_operation(source_.get(), kSoftware, 8, 16);
    // The switch is announced before anything runs, so the result does not depend on how far
    // decoding has got.
    decoder_->switch_quality(kSwitchPosition, 1, ZVIDEO);
    decoder_->start();
    source_->start();
    auto video = collect(AVMEDIA_TYPE_VIDEO);
    auto audio = collect(AVMEDIA_TYPE_AUDIO);
    ASSERT_TRUE(video->wait());

    int old_before = 0, old_after = 0, new_quality = 0;
    for (const SeenFrame &frame : video->data_frames()) {
        // The width tells the two files apart: the first is 320 wide, the second 640.
        if (frame.width == 640) {
            ++new_quality;
            continue;
        }
        EXPECT_EQ(new_quality, 0) << "an old picture after the new quality began";
        // The conditional picks the counter to increment by comparing the picture with the switch
        // position.
        ++(frame.position < kSwitchPosition ? old_before : old_after);
    }
    // (2400 - 1480) / 40 = 23 pictures lie before the switch. The whole old file has (3440 - 1480)
    // / 40 + 1 = 50, so a total below 50 shows that some were skipped.
    EXPECT_EQ(old_before, 23) << "everything before the switch position";
    EXPECT_GE(old_after, 1) << "the picture at the switch position";
    EXPECT_LT(old_before + old_after, 50) << "the old quality's packets past the switch are not decoded";
    EXPECT_EQ(new_quality, 50);
    expect_no_errors();
}

TEST_F(DecoderTest, UnsupportedCodecReportsTheOpenFailure) {
    ASSERT_TRUE(open({"codec_unsupported.ts"}));
    start();
    auto video = collect(AVMEDIA_TYPE_VIDEO);
    ASSERT_TRUE(eventually([&] { return !listener_.events(NOTIFY_DECODE_OPEN_CODEC_ERROR).empty(); }));
    auto errors = listener_.events(NOTIFY_DECODE_OPEN_CODEC_ERROR);
    // The size is asserted before the elements are read, since indexing an empty vector is
    // undefined.
    ASSERT_EQ(errors.size(), 1u);
    ASSERT_EQ(errors[0].values.size(), 1u);
    EXPECT_EQ(errors[0].values[0], 1) << "the software decoder type";
    EXPECT_EQ(errors[0].media_type, AVMEDIA_TYPE_VIDEO);
    EXPECT_TRUE(video->data_frames().empty());
}

TEST_F(DecoderTest, PacketHeldByAFailedOpenGoesBackAtStop) {
    ASSERT_TRUE(open({"codec_unsupported.ts"}, 4));
    start();
    ASSERT_TRUE(eventually([&] { return !listener_.events(NOTIFY_DECODE_OPEN_CODEC_ERROR).empty(); }));
    // The pool has 4 packets. The component keeps the one that led to the failed open, so the
    // source can queue only 3.
    ASSERT_TRUE(eventually([&] { return source_->queued(AVMEDIA_TYPE_VIDEO) == 3; }));
    decoder_->stop();
    // With the reader gone every packet is free again: the input fills the whole pool.
    EXPECT_TRUE(eventually([&] { return source_->queued(AVMEDIA_TYPE_VIDEO) == 4; }));
}

TEST_F(DecoderTest, CodecRefusingInputEndsDecodingWithAnErrorAndAnEnd) {
    ASSERT_TRUE(open({"codec_ibp.mp4"}, 16, true, new FactoryOf<UnopenedComponent>()));
    start();
    auto video = collect(AVMEDIA_TYPE_VIDEO);
    // The stages after the decoder hear that the stream ended.
    ASSERT_TRUE(video->wait());
    EXPECT_EQ(video->frames().back().flag, WRAPPER_FLAG_END);
    auto errors = listener_.events(NOTIFY_DECODE_RECEIVE_FRAME_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    ASSERT_EQ(errors[0].values.size(), 2u);
    EXPECT_EQ(errors[0].values[0], 1);
    // avcodec_send_packet and avcodec_receive_frame answer AVERROR(EINVAL) for a codec that was
    // never opened, and that code is passed on after the decoder type.
    EXPECT_EQ(errors[0].values[1], AVERROR(EINVAL));
}

TEST_F(DecoderTest, FailedOpenEndsTheStreamForItsReaders) {
    ASSERT_TRUE(open({"codec_unsupported.ts"}));
    start();
    auto video = collect(AVMEDIA_TYPE_VIDEO);
    // A reader must not wait forever on a stream whose codec cannot be opened, so an end marker is
    // sent in place of pictures.
    ASSERT_TRUE(video->wait());
    EXPECT_EQ(video->frames().back().flag, WRAPPER_FLAG_END);
    EXPECT_EQ(listener_.events(NOTIFY_DECODE_OPEN_CODEC_ERROR).size(), 1u);
}

// Files with seeded garbage at a third of their length, and what the CLI
// decoded of each: decoding goes on past the damage, losing no more than
// the CLI does plus a short window, and the stream ends by itself.
TEST_F(DecoderTest, DamagedStreamsDecodeOnPastTheDamageAndEnd) {
    struct Case {
        const char *file;
        AVMediaType type;
    };
    const Case cases[] = {
        {"damaged_mid.aac", AVMEDIA_TYPE_AUDIO},  {"damaged_mid.mp3", AVMEDIA_TYPE_AUDIO},
        {"damaged_mid.flac", AVMEDIA_TYPE_AUDIO}, {"damaged_mid.mp4", AVMEDIA_TYPE_VIDEO},
        {"damaged_mid.ts", AVMEDIA_TYPE_VIDEO},  {"damaged_eperm.m4a", AVMEDIA_TYPE_AUDIO},
    };
    constexpr long kWindowMs = 500;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(open({c.file}));
        start();
        auto collector = collect(c.type);
        // Every stream is read, as the player would.
        AVMediaType other = c.type == AVMEDIA_TYPE_AUDIO ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO;
        // A stream nobody reads fills its frame pool and then stops taking packets, which could
        // hold up the stream under test.
        std::unique_ptr<FrameCollector> other_collector = info(other) ? collect(other) : nullptr;
        ASSERT_TRUE(collector->wait());
        std::vector<SeenFrame> frames = collector->frames();
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames.back().flag, WRAPPER_FLAG_END);
        long decoded = 0;
        int rate = 0;
        for (const SeenFrame &frame : collector->data_frames()) {
            // Sound is counted in samples and video in pictures, and the count file has to use the
            // same unit.
            decoded += c.type == AVMEDIA_TYPE_AUDIO ? frame.samples : 1;
            rate = frame.sample_rate;
        }
        long cli = std::stol(test::read_fixture(std::string(c.file) + ".count"));
        // The 500 ms window is turned into that unit: at 44100 Hz 44100 * 500 / 1000 = 22050
        // samples, for video 25 * 500 / 1000 = 12 pictures, rounded down. If nothing was decoded,
        // the rate and so the window are 0 and the comparison fails unless the CLI got nothing
        // either.
        long window = c.type == AVMEDIA_TYPE_AUDIO ? rate * kWindowMs / 1000 : 25 * kWindowMs / 1000;
        EXPECT_GE(decoded, cli - window) << "the CLI decoded " << cli;
        EXPECT_TRUE(listener_.events(NOTIFY_DECODE_RECEIVE_FRAME_ERROR).empty()) << "a damaged stretch is no end";
        // Both collectors go before finish() destroys the decoder they refer to, and the next
        // round opens a fresh one.
        collector.reset();
        other_collector.reset();
        finish();
    }
}

TEST_F(DecoderTest, StreamDamagedThroughoutEndsWithOneError) {
    ASSERT_TRUE(open({"damaged_all.m4a"}));
    start();
    auto audio = collect(AVMEDIA_TYPE_AUDIO);
    ASSERT_TRUE(audio->wait());
    EXPECT_EQ(audio->frames().back().flag, WRAPPER_FLAG_END);
    // Many packets fail, but the reader gets one end and the listener one final error.
    EXPECT_EQ(listener_.events(NOTIFY_DECODE_RECEIVE_FRAME_ERROR).size(), 1u);
    EXPECT_LE(listener_.events(NOTIFY_DECODE_SEND_PACKET_ERROR).size(), 3u) << "throttled";
}

TEST_F(DecoderTest, CorruptedPacketsDoNotStopDecoding) {
    ASSERT_TRUE(open({"codec_noise.mp4"}));
    start();
    auto video = collect(AVMEDIA_TYPE_VIDEO);
    ASSERT_TRUE(video->wait());
    int packets = source_->data_packets(AVMEDIA_TYPE_VIDEO);
    // Guards the ratio below: with 0 packets, 0 >= 0 would pass.
    ASSERT_GT(packets, 80);
    // Damaged pictures are concealed, not lost.
    EXPECT_GE(static_cast<int>(video->data_frames().size()), packets * 9 / 10);
    EXPECT_EQ(video->frames().back().flag, WRAPPER_FLAG_END);
    // The packets the codec refused are reported, at most once a second.
    EXPECT_LE(listener_.events(NOTIFY_DECODE_SEND_PACKET_ERROR).size(), 5u);
    EXPECT_TRUE(listener_.events(NOTIFY_DECODE_OPEN_CODEC_ERROR).empty());
    EXPECT_TRUE(listener_.events(NOTIFY_DECODE_RECEIVE_FRAME_ERROR).empty());
}

TEST_F(DecoderTest, RawStreamWithoutTimestampsGetsSteadyPositions) {
    ASSERT_TRUE(open({"codec_raw.h264"}));
    start();
    auto video = collect(AVMEDIA_TYPE_VIDEO);
    ASSERT_TRUE(video->wait());
    std::vector<SeenFrame> data = video->data_frames();
    // Asserted because data.front() on an empty vector is undefined.
    ASSERT_EQ(data.size(), 50u);
    EXPECT_GE(data.front().position, 0);
    for (size_t i = 1; i < data.size(); ++i)
        EXPECT_EQ(data[i].position - data[i - 1].position, 40) << "frame " << i;
    expect_no_errors();
}

TEST_F(DecoderTest, HugeTimestampsStillGiveTheirPositions) {
    ASSERT_TRUE(open({"codec_ibp.mp4"}, 64, true, new FactoryOf<FarFutureComponent>()));
    start();
    auto video = collect(AVMEDIA_TYPE_VIDEO);
    ASSERT_TRUE(video->wait());
    std::vector<SeenFrame> data = video->data_frames();
    ASSERT_EQ(data.size(), 100u);
    AVRational time_base = info(AVMEDIA_TYPE_VIDEO)->get_time_base();
    // av_rescale_q_rnd multiplies with a wider intermediate, so the expected value does not
    // overflow. The tolerance of 1 ms is needed because the offset is rounded on its own here,
    // while the decoder sees it already added to the timestamp.
    long first = av_rescale_q_rnd(FarFutureComponent::kOffset, time_base, AVRational{1, 1000}, AV_ROUND_ZERO);
    EXPECT_NEAR(data.front().position, first, 1);
    for (size_t i = 1; i < data.size(); ++i)
        EXPECT_NEAR(data[i].position - data[i - 1].position, 40, 1) << "frame " << i;
}

TEST_F(DecoderTest, UserDataSeiMovesFromTheFrameIntoTheWrapper) {
    ASSERT_TRUE(open({"codec_ibp.mp4"}));
    start();
    auto video = collect(AVMEDIA_TYPE_VIDEO);
    ASSERT_TRUE(video->wait());
    int with_sei = 0;
    for (const SeenFrame &frame : video->data_frames()) {
        // Checked on every picture, so the data must be moved out of the frame and not merely
        // copied.
        EXPECT_FALSE(frame.sei_left_in_frame);
        if (frame.had_sei) {
            ++with_sei;
            EXPECT_TRUE(frame.sei_from_x264);
        }
    }
    // x264 writes its version as user data into the first picture.
    EXPECT_EQ(with_sei, 1);
}

TEST_F(DecoderTest, ReaderThatNeverReadsHoldsTheDecoderAtItsPoolSize) {
    ASSERT_TRUE(open({"codec_ibp.mp4"}, 16));
    start(4);
    DecoderComponentInfo *video = info(AVMEDIA_TYPE_VIDEO);
    // Creating the reader without reading from it leaves every decoded frame queued, so the pool
    // of 4 runs out.
    WrapperReader<Decoder::FrameWrapper> *reader = decoder_->create_codec_frame_queue_reader(video);
    ASSERT_NE(reader, nullptr);
    // Settled once the task has taken its next packet after the frame that
    // filled the pool: it now waits for a free frame, and the source has
    // refilled the queue behind it.
    auto waits_with_a_packet = [&] {
        auto events = listener_.events(AVMEDIA_TYPE_VIDEO, {NOTIFY_INPUT_CACHE_DECREASE, NOTIFY_DECODE_CACHE_INCREASE});
        // Walks back from the newest event to the latest queued frame. That frame must have been
        // the fourth, and it must not be the newest event: a packet taken after it is what shows
        // the task now stands waiting with a packet in hand. Without this check the test could
        // look while a packet is still being decoded.
        for (auto event = events.rbegin(); event != events.rend(); ++event)
            if (event->code == NOTIFY_DECODE_CACHE_INCREASE)
                return event != events.rbegin() && event->values.at(0) == 4;
        return false;
    };
    ASSERT_TRUE(eventually([&] {
        // The source has 16 packets and the task holds one, so a refilled queue has 15.
        return reader->node_size() == 4 && waits_with_a_packet() && source_->queued(AVMEDIA_TYPE_VIDEO) == 15;
    }));
    // Noted once things have settled; the same number after the pause shows that the full frame
    // pool holds back the input as well.
    int sent = source_->data_packets(AVMEDIA_TYPE_VIDEO);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(reader->node_size(), 4);
    EXPECT_EQ(source_->data_packets(AVMEDIA_TYPE_VIDEO), sent) << "nothing more is read while the frames wait";

    // The decode task waits for a free frame in short steps, so stop is
    // prompt; the bound leaves room for a loaded machine and sanitizers.
    auto begin = std::chrono::steady_clock::now();
    decoder_->stop();
    auto took = std::chrono::steady_clock::now() - begin;
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 5000);
    // Stopping also drops the components, so info() finds nothing from here on.
    EXPECT_EQ(decoder_->get_decode_component_info_count(), 0);
}

TEST_F(DecoderTest, EndWithoutAnyDataReachesTheReaderAndParks) {
    // With send_data false the source gives no data packets, so the reader sees the two markers
    // and nothing between them.
    ASSERT_TRUE(open({"codec_ibp.mp4"}, 16, false));
    start();
    auto video = collect(AVMEDIA_TYPE_VIDEO);
    ASSERT_TRUE(video->wait());
    std::vector<SeenFrame> frames = video->frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].flag, WRAPPER_FLAG_START);
    EXPECT_EQ(frames[1].flag, WRAPPER_FLAG_END);
    // A seek wakes the parked task, which then finds nothing to do.
    decoder_->seek(1, 0, false);
    expect_no_errors();
}

TEST_F(DecoderTest, FrameReadersAreFoundByStreamKey) {
    ASSERT_TRUE(open({"codec_size_change/first.ts"}));
    // The decoder is never started in this test; setting the composite is enough to list the
    // streams and to create readers.
    decoder_->set_input_stream_composite_operation(source_.get(), kSoftware, 4, 4);
    ASSERT_EQ(decoder_->get_decode_component_info_count(), 2);
    // An index one past the end or below 0 gives null and not an error.
    EXPECT_EQ(decoder_->get_decoder_component_info(2), nullptr);
    EXPECT_EQ(decoder_->get_decoder_component_info(-1), nullptr);
    DecoderComponentInfo *video = info(AVMEDIA_TYPE_VIDEO);
    EXPECT_EQ(video->decoder_type(), 1);

    // Differs from the real stream only in its quality, to show which fields take part in the
    // lookup.
    JointIndex other_quality(video->get_user_type(), video->get_url_type(), video->get_quality() + 1,
                             video->get_stream_id(), video->get_stream_index(), video->get_media_type());
    // Creating a reader compares the quality, so this key finds no stream, while giving a reader
    // back ignores it.
    EXPECT_EQ(decoder_->create_codec_frame_queue_reader(&other_quality), nullptr);
    WrapperReader<Decoder::FrameWrapper> *reader = decoder_->create_codec_frame_queue_reader(video);
    ASSERT_NE(reader, nullptr);
    // Given back under another quality: the stream is the same.
    EXPECT_TRUE(decoder_->recycle_codec_frame_queue_reader(&other_quality, &reader));
    // A successful return clears the caller's pointer, so the reader cannot be used or given back
    // twice by mistake.
    EXPECT_EQ(reader, nullptr);
    JointIndex other_stream(video->get_user_type(), video->get_url_type(), video->get_quality(),
                            video->get_stream_id(), video->get_stream_index() + 5, video->get_media_type());
    EXPECT_FALSE(decoder_->recycle_codec_frame_queue_reader(&other_stream, &reader));
}

}  // namespace
}  // namespace ZMedia
