// The "h264_oh" and "hevc_oh" decoders against the OS decoder stand-in (no
// GL): the same pictures as software decoding, the buffer ledger balanced,
// flushes, the end of stream, faults and the parameter sets the OS is given.
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/oh_video_decoder.h>
#include <libavutil/intreadwrite.h>
}

#include "eventually.h"
#include "hw_support.h"
#include "test_env.h"

namespace ZMedia::test {
namespace {

namespace vdec = standin::vdec;

class OhDecoderTest : public testing::Test {
protected:
    void SetUp() override { vdec::reset(); }
    void TearDown() override {
        // Every decoder gone, every output given back, no index misused.
        const vdec::Ledger ledger = vdec::ledger();
        EXPECT_EQ(ledger.live_decoders, 0);
        EXPECT_EQ(ledger.outputs_held, 0);
        EXPECT_EQ(ledger.rejected, 0);
        vdec::reset();
    }
};

struct MediaCase {
    const char *name;
    const char *fixture;
    int input_capacity;  // 0: the stand-in's default
};

class OhDecoderMatchesSoftware : public OhDecoderTest, public testing::WithParamInterface<MediaCase> {};

TEST_P(OhDecoderMatchesSoftware, SamePicturesInTheSameOrder) {
    const MediaCase &c = GetParam();
    if (c.input_capacity) {
        vdec::Settings settings;
        settings.input_capacity = c.input_capacity;
        vdec::configure(settings);
    }
    VideoPackets media(fixture(c.fixture));
    const std::vector<Picture> expected = software_pictures(media);
    // Two empty lists would match, so the software side must have produced something.
    ASSERT_FALSE(expected.empty());
    TestImage image;
    const std::vector<Picture> actual = hardware_pictures(media, image);

    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].width, expected[i].width) << i;
        EXPECT_EQ(actual[i].height, expected[i].height) << i;
        // A raw stream can leave the software frames without timestamps; there is nothing to
        // compare then.
        if (expected[i].pts != AV_NOPTS_VALUE) {
            EXPECT_EQ(actual[i].pts, expected[i].pts) << i;
        }
        EXPECT_TRUE(actual[i].rgba == expected[i].rgba) << "picture " << i;
    }
    // One callback per arrival, on the image's thread.
    EXPECT_TRUE(image.wait_callbacks(static_cast<int64_t>(actual.size())));
    EXPECT_EQ(vdec::ledger().renders, static_cast<int64_t>(actual.size()));
}

// The small-buffer cases reuse a file that also runs with the default capacity, so a failure in
// just one of the two points at the handling of input buffers.
INSTANTIATE_TEST_SUITE_P(
    Media, OhDecoderMatchesSoftware,
    testing::Values(MediaCase{"h264_mp4_bframes", "codec_ibp.mp4", 0}, MediaCase{"h264_annexb", "codec_raw.h264", 0},
                    MediaCase{"h264_cropped_height", "hw_h264_crop.mp4", 0},
                    MediaCase{"h264_size_change", "hw_size_change_h264/h264.ts", 0},
                    MediaCase{"h264_small_input_buffers", "hw_size_change_h264/h264.ts", 700},
                    MediaCase{"hevc_mp4_bframes", "hw_hevc_ibp.mp4", 0}, MediaCase{"hevc_annexb", "in_video.hevc", 0},
                    MediaCase{"hevc_cropped_height", "hw_hevc_crop.mp4", 0},
                    MediaCase{"hevc_size_change", "hw_size_change_hevc/hevc.ts", 0},
                    MediaCase{"hevc_small_input_buffers", "hw_hevc_ibp.mp4", 500}),
    [](const testing::TestParamInfo<MediaCase> &info) { return info.param.name; });

// Frames of the first packets, kept unrendered.
std::vector<AVFrame *> first_frames(HwDecoder &decoder, const VideoPackets &media, size_t count) {
    // One packet is fed at a time, so feeding stops close to count. A packet may still release
    // several frames, and the packets may run out first: the result can be longer or shorter than
    // count, and callers check its size. The clones keep their output buffers until free_frames.
    std::vector<AVFrame *> frames;
    for (size_t end = 1; frames.size() < count && end <= media.packets.size(); ++end)
        decoder.feed(media, end - 1, end, [&](AVFrame *frame) { frames.push_back(av_frame_clone(frame)); });
    return frames;
}

void free_frames(std::vector<AVFrame *> &frames) {
    for (AVFrame *&frame : frames) av_frame_free(&frame);
    frames.clear();
}

TEST_F(OhDecoderTest, RenderingTwiceRendersOnce) {
    VideoPackets media(fixture("codec_ibp.mp4"));
    TestImage image;
    HwDecoder decoder(media, image.window());
    ASSERT_EQ(decoder.open_result(), 0);
    std::vector<AVFrame *> frames = first_frames(decoder, media, 1);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(av_oh_video_decoder_render_output_buffer(frames[0]->data[3]), 0);
    EXPECT_EQ(av_oh_video_decoder_render_output_buffer(frames[0]->data[3]), 0);
    EXPECT_EQ(vdec::ledger().renders, 1);
    EXPECT_EQ(vdec::arrivals(image.image()), 1);
    // first_frames may have returned more than the one asked for: with 3 frames, one is rendered
    // and 2 are given back.
    const int64_t unrendered = static_cast<int64_t>(frames.size()) - 1;
    free_frames(frames);
    // A rendered frame gives nothing back when it goes.
    EXPECT_EQ(vdec::ledger().frees, unrendered);
}

TEST_F(OhDecoderTest, FrameKeptAcrossAFlushIsNeitherRenderedNorGivenBack) {
    VideoPackets media(fixture("codec_ibp.mp4"));
    TestImage image;
    HwDecoder decoder(media, image.window());
    ASSERT_EQ(decoder.open_result(), 0);
    std::vector<AVFrame *> frames = first_frames(decoder, media, 2);
    ASSERT_GE(frames.size(), 2u);
    // The flush takes the output buffers back, so the handles in these frames are stale: rendering
    // returns 0 without effect, and freeing must not return a buffer the frame no longer owns.
    avcodec_flush_buffers(decoder.context());
    EXPECT_EQ(av_oh_video_decoder_render_output_buffer(frames[0]->data[3]), 0);
    free_frames(frames);
    EXPECT_EQ(vdec::ledger().renders, 0);
    EXPECT_EQ(vdec::ledger().frees, 0);
    EXPECT_EQ(vdec::arrivals(image.image()), 0);

    // The decoder goes on from a key frame after the flush.
    std::vector<Picture> after;
    // Sending starts again at packet 0. The list holds only frames received since the flush, so it
    // must reach the whole file's count, whatever came out before.
    ASSERT_EQ(decoder.decode(media, [&](AVFrame *frame) { after.push_back(render(frame, image.image())); }, 0),
              AVERROR_EOF);
    EXPECT_EQ(after.size(), software_pictures(media).size());
}

TEST_F(OhDecoderTest, UnreferencingAnUnrenderedFrameGivesItsBufferBack) {
    VideoPackets media(fixture("codec_ibp.mp4"));
    TestImage image;
    HwDecoder decoder(media, image.window());
    ASSERT_EQ(decoder.open_result(), 0);
    std::vector<AVFrame *> frames = first_frames(decoder, media, 1);
    ASSERT_FALSE(frames.empty());
    const int count = static_cast<int>(frames.size());
    free_frames(frames);
    // Given back at once, on the thread that let the frames go.
    EXPECT_EQ(vdec::ledger().frees, count);
    EXPECT_EQ(vdec::ledger().renders, 0);
}

TEST_F(OhDecoderTest, EndOfStreamGivesTheLastFramesThenEofAndNoEmptyFrame) {
    VideoPackets media(fixture("hw_hevc_ibp.mp4"));
    TestImage image;
    HwDecoder decoder(media, image.window());
    ASSERT_EQ(decoder.open_result(), 0);
    size_t frames = 0;
    // Nothing is rendered, so each frame gives its buffer back when receive_all frees it. The
    // checks inside catch an end marker passed on as if it were a frame.
    const int ret = decoder.decode(media, [&](AVFrame *frame) {
        ++frames;
        EXPECT_GT(frame->width, 0);
        EXPECT_NE(frame->data[3], nullptr);
    });
    EXPECT_EQ(ret, AVERROR_EOF);
    EXPECT_EQ(frames, software_pictures(media).size());
    // Drained for good: no frame follows and no second end marker is queued.
    AVFrame *frame = av_frame_alloc();
    EXPECT_EQ(avcodec_receive_frame(decoder.context(), frame), AVERROR_EOF);
    av_frame_free(&frame);
    // The end marker went back to the OS as well.
    EXPECT_EQ(vdec::ledger().frees, static_cast<int64_t>(frames) + 1);
}

TEST_F(OhDecoderTest, WithheldInputsGiveEagainAndKeepThePacket) {
    VideoPackets media(fixture("codec_ibp.mp4"));
    TestImage image;
    HwDecoder decoder(media, image.window());
    ASSERT_EQ(decoder.open_result(), 0);
    std::vector<Picture> pictures;
    auto keep = [&](AVFrame *frame) { pictures.push_back(render(frame, image.image())); };
    ASSERT_EQ(decoder.feed(media, 0, 10, keep), 0);

    vdec::withhold_inputs(true);
    // Every input buffer the session still holds is filled; then the send of
    // the next packet must wait and report EAGAIN, keeping what it holds.
    bool saw_eagain = false;
    size_t next = 10;
    while (!saw_eagain && next < media.packets.size()) {
        const int ret = avcodec_send_packet(decoder.context(), media.packets[next]);
        if (ret == 0) {
            ++next;
            continue;
        }
        ASSERT_EQ(ret, AVERROR(EAGAIN));
        AVFrame *frame = av_frame_alloc();
        // A refused send alone may only mean that frames are waiting to be received. The loop
        // looks for the state where receiving has nothing to give either, so both directions
        // report EAGAIN at once.
        const int received = avcodec_receive_frame(decoder.context(), frame);
        if (received == 0)
            keep(frame);
        else
            saw_eagain = received == AVERROR(EAGAIN);
        av_frame_free(&frame);
    }
    vdec::withhold_inputs(false);
    EXPECT_TRUE(saw_eagain);

    // Resumes with the refused packet: if 10 to 13 were taken and 14 was not, decoding goes on
    // from 14. A packet lost or sent twice would upset the comparison below.
    ASSERT_EQ(decoder.decode(media, keep, next), AVERROR_EOF);
    const std::vector<Picture> expected = software_pictures(media);
    ASSERT_EQ(pictures.size(), expected.size());
    for (size_t i = 0; i < pictures.size(); ++i) EXPECT_TRUE(pictures[i].rgba == expected[i].rgba) << i;
}

TEST_F(OhDecoderTest, AnOsErrorFailsTheNextCalls) {
    vdec::raise_error_at_input(6, AV_ERR_SERVICE_DIED);
    VideoPackets media(fixture("codec_ibp.mp4"));
    TestImage image;
    HwDecoder decoder(media, image.window());
    ASSERT_EQ(decoder.open_result(), 0);
    int ret = 0;
    for (size_t i = 0; i < media.packets.size() && ret >= 0; ++i) {
        ret = decoder.feed(media, i, i + 1, [](AVFrame *) {});
        // The error reaches the session on the OS's thread: the next calls see it.
    }
    EXPECT_EQ(ret, AVERROR_EXTERNAL);
    AVFrame *frame = av_frame_alloc();
    // The error stays: a later call gets it again, not EAGAIN or the end of stream.
    EXPECT_EQ(avcodec_receive_frame(decoder.context(), frame), AVERROR_EXTERNAL);
    av_frame_free(&frame);
}

class OhDecoderInitFailure : public OhDecoderTest, public testing::WithParamInterface<const char *> {};

TEST_P(OhDecoderInitFailure, FailsTheOpenAndLeavesNoSession) {
    // Each parameter names the one OS call that fails. It is set before the decoder is
    // constructed, since the constructor does the open.
    vdec::fail_call(GetParam(), AV_ERR_UNKNOWN);
    VideoPackets media(fixture("codec_ibp.mp4"));
    TestImage image;
    HwDecoder decoder(media, image.window());
    EXPECT_LT(decoder.open_result(), 0);
    decoder.close();
    EXPECT_EQ(vdec::ledger().live_decoders, 0);
}

// OH_VideoDecoder_PushInputBuffer is in the list because opening already pushes the parameter
// sets, so its failure must show in the open and not at the first packet.
INSTANTIATE_TEST_SUITE_P(Steps, OhDecoderInitFailure,
                         testing::Values("OH_AVFormat_Create", "OH_AVCodec_GetCapability",
                                         "OH_VideoDecoder_CreateByName", "OH_VideoDecoder_RegisterCallback",
                                         "OH_VideoDecoder_Configure", "OH_VideoDecoder_SetSurface",
                                         "OH_VideoDecoder_Prepare", "OH_VideoDecoder_Start",
                                         "OH_VideoDecoder_PushInputBuffer"));

TEST_F(OhDecoderTest, AWindowThatIsNoImagesIsRefused) {
    VideoPackets media(fixture("codec_ibp.mp4"));
    // A valid address that belongs to no image. The exact code is checked because open_result
    // starts at -1, which a plain test for a negative value would accept.
    int not_an_image = 0;
    HwDecoder decoder(media, reinterpret_cast<OHNativeWindow *>(&not_an_image));
    EXPECT_EQ(decoder.open_result(), AVERROR_EXTERNAL);
}

// The parameter sets of an avcC or hvcC record, as stored (emulation
// prevention kept): H.264 SPS and PPS, HEVC VPS, SPS and PPS.
std::vector<std::vector<uint8_t>> record_nals(const AVCodecParameters *parameters) {
    std::vector<std::vector<uint8_t>> nals;
    const uint8_t *p = parameters->extradata;
    const uint8_t *end = p + parameters->extradata_size;
    // Takes count units, each stored after a 16-bit big-endian length: 00 04 and four bytes move p
    // by 6. p is shared, so each call goes on where the last one stopped.
    auto take = [&](int count) {
        for (int i = 0; i < count && end - p >= 2; ++i) {
            const int size = AV_RB16(p);
            nals.emplace_back(p + 2, p + 2 + size);
            p += 2 + size;
        }
    };
    if (parameters->codec_id == AV_CODEC_ID_H264) {
        // avcC: five bytes are skipped, then the low five bits of the next one count the SPS, so
        // 0xe1 gives 1; the PPS count fills a whole byte. The argument is evaluated first, so p is
        // past the count when take starts.
        p += 5;
        take(*p++ & 0x1f);
        take(*p++);
    } else {
        // hvcC: 22 bytes are skipped, then comes the number of arrays. Each array has a type byte,
        // a 16-bit count and its units. The low six bits are the NAL type, so 0xa0 gives 32, a
        // VPS.
        p += 22;
        const int arrays = *p++;
        for (int a = 0; a < arrays; ++a) {
            const int type = *p++ & 0x3f;
            const int count = AV_RB16(p);
            p += 2;
            // An unwanted array still has to be walked to reach the next one; its units are
            // dropped afterwards. One SEI unit of type 39 after three parameter sets takes the
            // size from 3 to 4 and back to 3.
            const size_t before = nals.size();
            take(count);
            if (type < 32 || type > 34)  // not VPS, SPS or PPS
                nals.resize(before);
        }
    }
    return nals;
}

// Puts a four-byte start code before each unit and copies the unit unchanged; units of 2 and 1
// bytes give 4 + 2 + 4 + 1 = 11 bytes.
std::vector<uint8_t> annexb(const std::vector<std::vector<uint8_t>> &nals) {
    static const uint8_t kStartCode[] = {0, 0, 0, 1};
    std::vector<uint8_t> out;
    for (const auto &nal : nals) {
        out.insert(out.end(), kStartCode, kStartCode + 4);
        out.insert(out.end(), nal.begin(), nal.end());
    }
    return out;
}

TEST_F(OhDecoderTest, ParameterSetsReachTheOsAsCodecData) {
    struct Case {
        const char *fixture;
        bool one_buffer;
    };
    for (const Case &c : {Case{"codec_ibp.mp4", false}, Case{"hw_hevc_ibp.mp4", true}}) {
        SCOPED_TRACE(c.fixture);
        vdec::reset();
        VideoPackets media(fixture(c.fixture));
        const std::vector<std::vector<uint8_t>> nals = record_nals(media.parameters);
        std::vector<std::vector<uint8_t>> expected;
        if (c.one_buffer) {
            ASSERT_EQ(nals.size(), 3u);  // VPS, SPS, PPS
            expected.push_back(annexb(nals));
        } else {
            ASSERT_EQ(nals.size(), 2u);  // SPS, PPS
            expected.push_back(annexb({nals[0]}));
            expected.push_back(annexb({nals[1]}));
        }
        TestImage image;
        HwDecoder decoder(media, image.window());
        ASSERT_EQ(decoder.open_result(), 0);
        // The OS reads its input buffers on its own thread.
        EXPECT_TRUE(eventually([&] { return vdec::ledger().codec_data.size() >= expected.size(); }));
        EXPECT_EQ(vdec::ledger().codec_data, expected);
        // A flush that takes place sends them again.
        avcodec_flush_buffers(decoder.context());
        // The ledger adds up: for H.264 it holds 2 buffers after the open and 4 after the flush.
        std::vector<std::vector<uint8_t>> twice = expected;
        twice.insert(twice.end(), expected.begin(), expected.end());
        EXPECT_TRUE(eventually([&] { return vdec::ledger().codec_data.size() >= twice.size(); }));
        EXPECT_EQ(vdec::ledger().codec_data, twice);
    }
}

TEST_F(OhDecoderTest, HevcParameterSetsKeepTheirEmulationPrevention) {
    VideoPackets media(fixture("hw_hevc_ibp.mp4"));
    const std::vector<uint8_t> stored = annexb(record_nals(media.parameters));
    bool escaped = false;
    // The bytes 0 0 3 mark an escape; the start codes, 0 0 0 1, cannot match by themselves.
    // Writing the bound as i + 2 < size keeps it right for short vectors, where size - 2 would
    // wrap around.
    for (size_t i = 0; i + 2 < stored.size(); ++i) escaped |= stored[i] == 0 && stored[i + 1] == 0 && stored[i + 2] == 3;
    ASSERT_TRUE(escaped) << "the fixture's parameter sets hold no emulation prevention byte";
    TestImage image;
    HwDecoder decoder(media, image.window());
    ASSERT_EQ(decoder.open_result(), 0);
    ASSERT_TRUE(eventually([] { return !vdec::ledger().codec_data.empty(); }));
    EXPECT_EQ(vdec::ledger().codec_data.front(), stored);
}

TEST_F(OhDecoderTest, FramesOutliveTheirDecoderAndGoBackFromAnotherThread) {
    VideoPackets media(fixture("hw_size_change_h264/h264.ts"));
    TestImage image;
    std::vector<AVFrame *> frames;
    {
        HwDecoder decoder(media, image.window());
        ASSERT_EQ(decoder.open_result(), 0);
        frames = first_frames(decoder, media, 2);
    }
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(vdec::ledger().live_decoders, 1);  // the frames keep the session
    // One frame is rendered and the rest are given back with no decoder object left. Freeing the
    // last frame ends the session on this thread, which the count after the join confirms.
    std::thread releaser([&] {
        EXPECT_EQ(av_oh_video_decoder_render_output_buffer(frames[0]->data[3]), 0);
        free_frames(frames);
    });
    releaser.join();
    EXPECT_EQ(vdec::ledger().live_decoders, 0);
    // The callback comes on the image's own thread, possibly after the join, hence the wait.
    EXPECT_TRUE(image.wait_callbacks(1));
}

}  // namespace
}  // namespace ZMedia::test
