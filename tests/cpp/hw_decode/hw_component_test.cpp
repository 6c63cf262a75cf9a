// Hardware decoding in the player: the platform factory, the hardware
// component through the Decoder, and its frames as RGBA textures read back
// against the software decoder's pictures (Xvfb).
#include <dirent.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include "decode_harness.h"
#include "eventually.h"
#include "gl_test_support.h"
#include "harmony/module/codec/harmony_decoder_component_factory.h"
#include "harmony/module/codec/harmony_hardware_decode_component.h"
#include "harmony/module/utils/renderenviroment/pbuffer_egl_enviroment.h"
#include "hw_support.h"
#include "module/codec/decoder.h"
#include "packet_source.h"
#include "test_env.h"

namespace ZMedia::test {
namespace {

namespace vdec = standin::vdec;

// Smaller numbers ask for hardware. The factory test below shows 0 and 1 giving the hardware
// component and 2 the software one.
constexpr DecodePriority kHardware = 0;
constexpr DecodePriority kSoftware = 2;
// Used both for the size of the texture pool and for the decoder's video cache, so the two stay in
// step.
constexpr int kVideoCache = 8;

// Linux lists each thread of the process as a directory here. The entries "." and ".." are left
// out by their first character. If the directory can't be opened the result is 0.
int thread_count() {
    int count = 0;
    if (DIR *dir = opendir("/proc/self/task")) {
        while (dirent *entry = readdir(dir)) count += entry->d_name[0] != '.';
        closedir(dir);
    }
    return count;
}

// Peak signal-to-noise ratio in decibels over the colour bytes; higher means more alike. Pictures
// of different size and empty ones give 0, which fails any threshold, and identical ones give
// infinity, which avoids a division by zero. A mean squared error of 20 gives 10 * log10(65025 /
// 20), about 35.1, just above the 35 the tests ask for.
double psnr(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b) {
    if (a.size() != b.size() || a.empty())
        return 0;
    double error = 0;
    size_t samples = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // Every fourth byte of RGBA is alpha. It would add equal samples and push the result up,
        // so it counts neither in the error nor in the number of samples.
        if (i % 4 == 3)
            continue;  // alpha
        const double d = static_cast<double>(a[i]) - static_cast<double>(b[i]);
        error += d * d;
        ++samples;
    }
    if (error == 0)
        return INFINITY;
    return 10 * std::log10(255.0 * 255.0 / (error / static_cast<double>(samples)));
}

// What a reader saw of one data frame: its position and picture.
struct ReadFrame {
    long position;
    Picture picture;
};

// Runs packets from a file through a real Decoder and records the picture of each data frame. A
// test calls open(), then collect(), then start(), waits for the collector and reads the result
// with read_frames(). Hardware frames arrive as textures and are read back in a GL environment of
// their own; software frames are converted from their planes. TearDown checks for every test that
// no decoder and no output buffer is still held.
class HwComponentTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        vdec::reset();
        // Comes first because the other two environments are created with its context as the
        // shared one. That sharing makes a texture filled in one context readable in another.
        manager_env_ = std::make_unique<PBufferEGLEnviroment>(kPbufferSize, kPbufferSize, nullptr, &log_);
        hardware_env_ =
            std::make_unique<PBufferEGLEnviroment>(kPbufferSize, kPbufferSize, manager_env_->get_context(), &log_);
        reader_env_ =
            std::make_unique<PBufferEGLEnviroment>(kPbufferSize, kPbufferSize, manager_env_->get_context(), &log_);
        textures_ = std::make_unique<GLTextureManager>(&log_, manager_env_.get());
        textures_->reset(kVideoCache);
        // Counted after the environments exist, so that threads they may have started belong to
        // the baseline.
        baseline_threads_ = thread_count();
    }

    void TearDown() override {
        // The decoder has to be gone before the ledger is checked, as it may still hold outputs.
        // The textures go after the decoder that uses them and before the environment they were
        // given.
        finish();
        textures_.reset();
        EXPECT_EQ(vdec::ledger().live_decoders, 0);
        EXPECT_EQ(vdec::ledger().outputs_held, 0);
        vdec::reset();
        GLTest::TearDown();
    }

    // A loaded machine may take long to call back: a generous wait, so that
    // only a signal that never comes drops a frame.
    static constexpr int kFrameWaitMs = 3000;

    // Returns a raw pointer for the caller to take over: open() hands it to the Decoder, and the
    // frame skip test puts it in a unique_ptr. The factory gets player_ as its listener, so the
    // decode type is reported there and not to listener_.
    HarmonyDecoderComponentFactory *make_factory(int api_level = 24) {
        auto *factory = new HarmonyDecoderComponentFactory(api_level, "5.0.0", hardware_env_.get(), textures_.get(),
                                                           &player_, &log_);
        factory->set_frame_wait_ms(kFrameWaitMs);
        return factory;
    }

    void open(const std::string &file, DecodePriority priority) {
        source_ = std::make_unique<PacketSource>(&log_, std::vector<std::string>{fixture(file)}, 64);
        // A failed assertion in a helper leaves only the helper; the test goes on.
        ASSERT_TRUE(source_->opened());
        decoder_ = std::make_unique<Decoder>(&log_, make_factory());
        // Registered before anything starts, so that an error from opening the codec is not
        // missed.
        decoder_->add_notify_listener(&listener_);
        decoder_->set_input_stream_composite_operation(source_.get(), priority, kVideoCache, 16);
    }

    void start() {
        // A collector is created before this call, so the first frame already has a reader.
        decoder_->start();
        source_->start();
    }

    DecoderComponentInfo *video_info() {
        for (int i = 0; i < decoder_->get_decode_component_info_count(); ++i)
            if (decoder_->get_decoder_component_info(i)->get_media_type() == AVMEDIA_TYPE_VIDEO)
                return decoder_->get_decoder_component_info(i);
        return nullptr;
    }

    // Reads every data frame's picture on the collector's thread: the
    // texture of a hardware frame, the planes of a software one.
    std::unique_ptr<FrameCollector> collect(int ends = 1) {
        // The fatal ASSERT macros need a void function, so a missing video stream is recorded with
        // EXPECT and answered with null.
        DecoderComponentInfo *info = video_info();
        EXPECT_NE(info, nullptr);
        if (!info)
            return nullptr;
        // Only data frames are read; other wrappers, such as an end marker, carry no picture to
        // compare. The callback uses this object, so the collector must be gone before the object
        // is.
        return std::make_unique<FrameCollector>(*decoder_, info, ends, [this](Decoder::FrameWrapper *wrapper) {
            if (wrapper->wrapper_flag() == WRAPPER_FLAG_DATA)
                read_frame(wrapper);
        });
    }

    void read_frame(Decoder::FrameWrapper *wrapper) {
        AVFrame *frame = wrapper->frame();
        ReadFrame read{wrapper->position(), {}};
        // A hardware frame has its picture in the texture, not in the frame's planes. If it has no
        // texture, the entry keeps an empty picture, which psnr() rates as 0.
        if (frame->format != AV_PIX_FMT_OH) {
            read.picture = vdec::to_picture(frame);
        } else if (wrapper->texture()) {
            read.picture = read_texture(wrapper->texture()->texture_id(), frame->width, frame->height);
        }
        // Locked only for the append, after the slow read back, because a test may poll
        // read_frames() meanwhile.
        std::lock_guard<std::mutex> lock(read_mutex_);
        read_.push_back(std::move(read));
    }

    Picture read_texture(unsigned texture, int width, int height) {
        Picture picture;
        picture.width = width;
        picture.height = height;
        picture.rgba.resize(static_cast<size_t>(width) * height * 4);
        // Runs on the collector's thread, and GL calls act on the context current there.
        // Framebuffer objects are not shared between contexts, so this one is created and deleted
        // within the same activation; the texture it wraps is shared.
        reader_env_->activate();
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        // A context can be current on only one thread at a time; letting go here allows another
        // thread to activate it later.
        reader_env_->inactivate();
        return picture;
    }

    std::vector<ReadFrame> read_frames() {
        std::lock_guard<std::mutex> lock(read_mutex_);
        return read_;
    }

    // Stops the decoder before the source, since the decoder holds a plain pointer to the source,
    // and destroys them in the same order. It may run twice, as when a test calls it ahead of
    // TearDown: the pointers are null by then. A collector kept in a local variable has already
    // gone when TearDown gets here.
    void finish() {
        collectors_.clear();
        if (decoder_)
            decoder_->stop();
        if (source_)
            source_->stop();
        decoder_.reset();
        source_.reset();
    }

    // The software decoder's pictures of a file by position.
    static std::map<long, Picture> expected_by_position(const std::string &file) {
        VideoPackets media(fixture(file));
        std::map<long, Picture> pictures;
        // The key uses the same conversion to milliseconds as the packets, so a frame's position
        // finds its picture directly. Two pictures with the same position would leave only the
        // later one.
        for (Picture &picture : software_pictures(media))
            pictures[PacketWrapper::to_position_ms(picture.pts, media.time_base)] = std::move(picture);
        return pictures;
    }

    std::unique_ptr<PBufferEGLEnviroment> manager_env_;
    std::unique_ptr<PBufferEGLEnviroment> hardware_env_;
    std::unique_ptr<PBufferEGLEnviroment> reader_env_;
    std::unique_ptr<GLTextureManager> textures_;
    // The factory's reports land in player_ and the decoder's in listener_, so a test has to ask
    // the right one.
    RecordingListener player_;
    RecordingListener listener_;
    std::unique_ptr<PacketSource> source_;
    std::unique_ptr<Decoder> decoder_;
    std::vector<std::unique_ptr<FrameCollector>> collectors_;
    std::mutex read_mutex_;
    std::vector<ReadFrame> read_;
    int baseline_threads_ = 0;
};

struct AcceptanceCase {
    const char *name;
    const char *fixture;
    DecodePriority priority;
};

// Each case starts with fresh environments, pool and decoder from SetUp, so a size change in one
// file can't affect the next.
class HwAcceptance : public HwComponentTest, public testing::WithParamInterface<AcceptanceCase> {};

TEST_P(HwAcceptance, SameFramesAsSoftwareInTheSameOrder) {
    const AcceptanceCase &c = GetParam();
    const std::vector<Picture> expected = software_pictures(VideoPackets(fixture(c.fixture)));
    ASSERT_FALSE(expected.empty());
    open(c.fixture, c.priority);
    auto video = collect();
    start();
    ASSERT_TRUE(video->wait());
    const std::vector<ReadFrame> frames = read_frames();
    // Fatal, because the loop uses the same index for both lists. A dropped or doubled frame shows
    // up here.
    ASSERT_EQ(frames.size(), expected.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        ASSERT_EQ(frames[i].picture.width, expected[i].width) << i;
        ASSERT_EQ(frames[i].picture.height, expected[i].height) << i;
        // A threshold instead of equality: the two paths produce RGBA by different steps and may
        // differ by small rounding.
        EXPECT_GE(psnr(frames[i].picture.rgba, expected[i].rgba), 35.0) << "frame " << i;
        // A negative position takes no part in the order check, so frames without a usable time
        // are compared by picture alone. Equal positions in a row fail, as the comparison is
        // strict.
        if (i > 0 && frames[i].position >= 0 && frames[i - 1].position >= 0) {
            EXPECT_GT(frames[i].position, frames[i - 1].position) << i;
        }
    }
    const auto types = player_.events(NOTIFY_VIDEO_DECODE_TYPE);
    ASSERT_EQ(types.size(), 1u);
    // One report per opened video stream, with 30 for the hardware component and 1 for the
    // software one.
    EXPECT_EQ(types[0].values, std::vector<int64_t>{c.priority == kHardware ? 30 : 1});
    EXPECT_TRUE(listener_.events(NOTIFY_DECODE_OPEN_CODEC_ERROR).empty());
    EXPECT_TRUE(listener_.events(NOTIFY_DECODE_SEND_PACKET_ERROR).empty());
}

// Eight files, each run once per priority. The software runs hold the test itself to account: they
// compare the Decoder path with the plain software pictures, so a fault in the harness shows up
// there too. The name field becomes the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Media, HwAcceptance,
    testing::Values(AcceptanceCase{"h264_mp4_hw", "codec_ibp.mp4", kHardware},
                    AcceptanceCase{"h264_mp4_sw", "codec_ibp.mp4", kSoftware},
                    AcceptanceCase{"h264_annexb_hw", "codec_raw.h264", kHardware},
                    AcceptanceCase{"h264_annexb_sw", "codec_raw.h264", kSoftware},
                    AcceptanceCase{"h264_crop_hw", "hw_h264_crop.mp4", kHardware},
                    AcceptanceCase{"h264_crop_sw", "hw_h264_crop.mp4", kSoftware},
                    AcceptanceCase{"h264_size_change_hw", "hw_size_change_h264/h264.ts", kHardware},
                    AcceptanceCase{"h264_size_change_sw", "hw_size_change_h264/h264.ts", kSoftware},
                    AcceptanceCase{"hevc_mp4_hw", "hw_hevc_ibp.mp4", kHardware},
                    AcceptanceCase{"hevc_mp4_sw", "hw_hevc_ibp.mp4", kSoftware},
                    AcceptanceCase{"hevc_annexb_hw", "in_video.hevc", kHardware},
                    AcceptanceCase{"hevc_annexb_sw", "in_video.hevc", kSoftware},
                    AcceptanceCase{"hevc_crop_hw", "hw_hevc_crop.mp4", kHardware},
                    AcceptanceCase{"hevc_crop_sw", "hw_hevc_crop.mp4", kSoftware},
                    AcceptanceCase{"hevc_size_change_hw", "hw_size_change_hevc/hevc.ts", kHardware},
                    AcceptanceCase{"hevc_size_change_sw", "hw_size_change_hevc/hevc.ts", kSoftware}),
    [](const testing::TestParamInfo<AcceptanceCase> &info) { return info.param.name; });

class HwAccurateSeek : public HwComponentTest, public testing::WithParamInterface<const char *> {};

TEST_P(HwAccurateSeek, FramesFromTheSeekPositionOnMatchSoftware) {
    const std::map<long, Picture> expected = expected_by_position(GetParam());
    open(GetParam(), kHardware);
    // Two ends are awaited, one from the first pass and one from the pass after the seek.
    auto video = collect(2);
    start();
    // The first pass ends and parks; the seek wakes it.
    ASSERT_TRUE(eventually([&] { return read_frames().size() == expected.size(); }));
    const long target = 1040;
    // The source is moved first because its seek returns the serial that the decoder's seek needs.
    const int serial = source_->seek(target);
    decoder_->seek(serial, target, true);
    ASSERT_TRUE(video->wait());
    const std::vector<ReadFrame> frames = read_frames();
    // The wait above saw exactly expected.size() frames before the seek, so everything beyond that
    // index belongs to the second pass.
    std::vector<ReadFrame> after(frames.begin() + static_cast<ptrdiff_t>(expected.size()), frames.end());
    ASSERT_FALSE(after.empty());
    // An accurate seek must not show the frames decoded on the way to the target. The fixtures
    // therefore need a frame at exactly 1040 ms.
    EXPECT_EQ(after.front().position, target);
    for (const ReadFrame &frame : after) {
        ASSERT_GE(frame.position, target);
        auto it = expected.find(frame.position);
        ASSERT_NE(it, expected.end()) << frame.position;
        EXPECT_GE(psnr(frame.picture.rgba, it->second.rgba), 35.0) << frame.position;
    }
    // lower_bound includes a frame at the target itself, so this is the number of frames from 1040
    // ms to the end. It catches a gap that the comparison by position would let pass.
    EXPECT_EQ(after.size(), static_cast<size_t>(std::distance(expected.lower_bound(target), expected.end())));
}

INSTANTIATE_TEST_SUITE_P(Codecs, HwAccurateSeek, testing::Values("codec_ibp.mp4", "hw_hevc_ibp.mp4"));

TEST_F(HwComponentTest, FactoryChoosesByPriorityAndReportsTheVideoType) {
    struct Case {
        DecodePriority priority;
        int reported;
        int component_type;  // 0: none
    };
    source_ = std::make_unique<PacketSource>(&log_, std::vector<std::string>{fixture("h264_aac_10s.mp4")}, 8);
    ASSERT_TRUE(source_->opened());
    // Priorities 0 and 1 both give hardware and 2 gives software. Priority 3 reports type 2 but
    // creates no component for the video stream, while the audio stream gets its software
    // component in all four cases.
    for (const Case &c : {Case{0, 30, 30}, Case{1, 30, 30}, Case{2, 1, 1}, Case{3, 2, 0}}) {
        SCOPED_TRACE(c.priority);
        RecordingListener reports;
        // The listener is new for each case, so the count of one report below is not a running
        // total.
        HarmonyDecoderComponentFactory factory(24, "5.0.0", hardware_env_.get(), textures_.get(), &reports, &log_);
        for (int i = 0; i < source_->get_sub_input_stream_count(); ++i) {
            SubInputStreamInfo *info = source_->get_sub_input_stream_info(i);
            std::unique_ptr<IDecoderComponent> component(
                factory.create_decoder_componet(nullptr, source_.get(), info, nullptr, c.priority, &log_));
            if (info->get_media_type() == AVMEDIA_TYPE_AUDIO) {
                ASSERT_NE(component, nullptr);
                EXPECT_EQ(component->decoder_type(), 1);
            } else if (c.component_type) {
                ASSERT_NE(component, nullptr);
                EXPECT_EQ(component->decoder_type(), c.component_type);
            } else {
                EXPECT_EQ(component, nullptr);
            }
        }
        const auto types = reports.events(NOTIFY_VIDEO_DECODE_TYPE);
        ASSERT_EQ(types.size(), 1u) << "one report, for the video stream only";
        EXPECT_EQ(types[0].media_type, AVMEDIA_TYPE_VIDEO);
        EXPECT_EQ(types[0].values, std::vector<int64_t>{c.reported});
    }
}

TEST_F(HwComponentTest, FrameSkipLevelFollowsTheApiLevel) {
    struct Case {
        int api_level;
        int fps;
        int skip_frame;  // what the strategy asks of the codec
    };
    // Below API level 23 non-reference frames are skipped even at 30 fps. At 23 it takes the
    // higher rate: 50 skips, 30 does not. At 24 even 50 fps skips nothing.
    for (const Case &c : {Case{22, 30, AVDISCARD_NONREF}, Case{23, 50, AVDISCARD_NONREF}, Case{23, 30, 0},
                          Case{24, 50, 0}}) {
        std::unique_ptr<HarmonyDecoderComponentFactory> factory(make_factory(c.api_level));
        std::unique_ptr<IFrameSkipStrategy> strategy(factory->get_frame_skip_strategy(c.fps, &log_));
        // A bare context without a codec is enough, since only its skip_frame field is looked at.
        // A new context already has 0 there, so the 0 cases show that the strategy asks for no
        // skipping.
        AVCodecContext *context = avcodec_alloc_context3(nullptr);
        strategy->apply_quality(context);
        EXPECT_EQ(context->skip_frame, c.skip_frame) << c.api_level << " " << c.fps;
        avcodec_free_context(&context);
    }
}

struct OpenFailureCase {
    const char *name;
    const char *fixture;
    const char *failing_call;  // null: none
    const char *logged;
};

class HwOpenFailure : public HwComponentTest, public testing::WithParamInterface<OpenFailureCase> {};

TEST_P(HwOpenFailure, ReportsTheHardwareTypeAndDecodesNothing) {
    const OpenFailureCase &c = GetParam();
    // Set before open(), so the failure is in place when the codec is opened. The case without a
    // failing call relies on the file's own codec instead.
    if (c.failing_call)
        vdec::fail_call(c.failing_call, AV_ERR_UNKNOWN);
    open(c.fixture, kHardware);
    start();
    // No collector is attached, since no picture is expected; the error report is the signal to go
    // on.
    ASSERT_TRUE(eventually([&] { return !listener_.events(NOTIFY_DECODE_OPEN_CODEC_ERROR).empty(); }));
    const auto errors = listener_.events(NOTIFY_DECODE_OPEN_CODEC_ERROR);
    EXPECT_EQ(errors[0].media_type, AVMEDIA_TYPE_VIDEO);
    EXPECT_EQ(errors[0].values, std::vector<int64_t>{30});
    // Both cases end in the same notification with the same value; only the log text shows at
    // which step each one failed.
    EXPECT_TRUE(logged(c.logged));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HwOpenFailure,
    testing::Values(OpenFailureCase{"no_capability", "codec_ibp.mp4", "OH_AVCodec_GetCapability", "avcodec_open2 failed"},
                    OpenFailureCase{"other_codec", "codec_unsupported.ts", nullptr, "can't find codec"}),
    [](const testing::TestParamInfo<OpenFailureCase> &info) { return info.param.name; });

// The hardware component with its send-error rule in reach.
class RetryProbe : public HarmonyHardwareDecodeComponent {
public:
    using HarmonyHardwareDecodeComponent::HarmonyHardwareDecodeComponent;
    // Passes an error straight to the component's own rule, so no failing decoder is needed.
    int send_error(int error) { return check_send_packet_return_value(error); }
    // The component restarts its error count in before_send(), which the test calls directly.
    void frame_produced() { before_send(nullptr); }
};

TEST_F(HwComponentTest, ExternalSendErrorsAreRetriedThreeTimesInARow) {
    source_ = std::make_unique<PacketSource>(&log_, std::vector<std::string>{fixture("codec_ibp.mp4")}, 8);
    RetryProbe probe(nullptr, source_.get(), source_->get_sub_input_stream_info(0), nullptr,
                     HARMONY_DECODE_TYPE_HARDWARE, hardware_env_.get(), textures_.get(), &log_, true, nullptr);
    using C = SingleThreadDecoderComponent;
    const std::vector<int> again = {C::SEND_ERROR_SEND_AGAIN, C::SEND_ERROR_SEND_AGAIN, C::SEND_ERROR_SEND_AGAIN};
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) seen.push_back(probe.send_error(AVERROR_EXTERNAL));
    EXPECT_EQ(seen, again);
    // The first three errors ask for another send; the fourth in a row drops the packet and ends.
    EXPECT_EQ(probe.send_error(AVERROR_EXTERNAL), C::SEND_ERROR_DROP_AND_END);
    // A produced frame starts the count again.
    probe.frame_produced();
    seen.clear();
    for (int i = 0; i < 3; ++i) seen.push_back(probe.send_error(AVERROR_EXTERNAL));
    EXPECT_EQ(seen, again);
    probe.frame_produced();
    // The count was reset just before, so this refusal comes from the kind of error: only
    // AVERROR_EXTERNAL earns a retry here.
    EXPECT_EQ(probe.send_error(AVERROR(EIO)), C::SEND_ERROR_DROP_AND_END);
}

TEST_F(HwComponentTest, AnExhaustedPoolDropsEveryFrameAndGivesTheBuffersBack) {
    // Takes textures without giving any back until the pool answers null, so the decoder finds it
    // empty from the first frame on.
    while (textures_->get_gltexture()) {
    }
    open("codec_ibp.mp4", kHardware);
    auto video = collect();
    start();
    // The end still has to arrive although every frame was dropped. The buffers of the dropped
    // frames are checked in TearDown, where the ledger must show none held.
    ASSERT_TRUE(video->wait());
    EXPECT_TRUE(read_frames().empty());
    EXPECT_TRUE(logged("pgltexture IS NULL!!!"));
}

TEST_F(HwComponentTest, AWithheldSignalDropsThatFrameOnly) {
    const std::map<long, Picture> expected = expected_by_position("codec_ibp.mp4");
    // Holds back one image callback. The component gives up on that frame after the wait set in
    // make_factory(), so this test takes at least those 3000 ms.
    vdec::withhold_image_callbacks(1);
    open("codec_ibp.mp4", kHardware);
    auto video = collect();
    start();
    ASSERT_TRUE(video->wait());
    const std::vector<ReadFrame> frames = read_frames();
    ASSERT_EQ(frames.size(), expected.size() - 1);
    // Every other frame kept its own picture: no signal of one frame ended
    // the wait of the next.
    for (const ReadFrame &frame : frames) {
        // Looked up by position, not by index: a late signal taken for the next frame would put a
        // picture one place off, and the comparison with its own position would fail.
        auto it = expected.find(frame.position);
        ASSERT_NE(it, expected.end());
        EXPECT_GE(psnr(frame.picture.rgba, it->second.rgba), 35.0) << frame.position;
    }
    EXPECT_NE(frames.front().position, expected.begin()->first) << "the first frame is the one dropped";
}

TEST_F(HwComponentTest, StopLeavesNoThreadBehind) {
    open("hw_hevc_ibp.mp4", kHardware);
    auto video = collect();
    start();
    ASSERT_TRUE(video->wait());
    // The collector uses the decoder from its own thread, so it is destroyed before finish() takes
    // the decoder away.
    video.reset();
    finish();
    // Polled instead of read once, because a thread that has just ended can remain listed for a
    // moment. The environments from SetUp are still up, as they were when the baseline was taken.
    EXPECT_TRUE(eventually([&] { return thread_count() == baseline_threads_; }))
        << thread_count() << " threads, " << baseline_threads_ << " before";
}

}  // namespace
}  // namespace ZMedia::test
