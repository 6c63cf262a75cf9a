// How the player hands screenshots and raw picture and sound data on: the
// module events as the passes and the audio render raise them, through the
// player's dispatch, to what the application is sent.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
}

#include "harmony/notify/notify_js_table.h"
#include "harmony/player/z_harmony_player.h"
#include "recording_sink.h"
#include "stb_image.h"

namespace ZMedia {
namespace {

using test::RecordingSink;

// The player is never initialised or given anything to play. Tests look into the sink right after
// raise(), without waiting, so they rely on the report being sent within the call.
struct Player {
    Player() {
        auto owned = std::make_unique<RecordingSink>();
        sink = owned.get();
        player = std::make_unique<ZHarmonyPlayer>(std::move(owned), "", 0);
    }
    template <typename... Vs>
    void raise(NotifyType code, const Vs &...values) {
        // The number of values comes from the parameter pack, so it can't disagree with the
        // values. Their types are the caller's business: a size is cast to int64_t at the call,
        // otherwise NotifyArgs would be given another integer type.
        player->on_notify("", ZURLTYPE_INVALID, -1, -1, -1, AVMEDIA_TYPE_UNKNOWN, code,
                          static_cast<int>(sizeof...(Vs)), NotifyArgs(values...));
    }
    // The one report sent, checked against its code's JS entry.
    std::unique_ptr<NotifyVector> sent() {
        // Taking empties the sink, so a second sent() on the same Player sees only what was raised
        // in between.
        auto vectors = sink->take();
        EXPECT_EQ(vectors.size(), 1u);
        // EXPECT_EQ doesn't leave the function, so this return keeps vectors[0] from being read on
        // an empty list. The null lets the caller stop with ASSERT_TRUE.
        if (vectors.size() != 1)
            return nullptr;
        const NotifyJsEntry *entry = find_player_notify_js_entry(vectors[0]->code());
        EXPECT_TRUE(entry && notify_vector_matches(*vectors[0], *entry)) << vectors[0]->code();
        return std::move(vectors[0]);
    }

    RecordingSink *sink;
    std::unique_ptr<ZHarmonyPlayer> player;
};

// The reference points into the vector, which must outlive it. A wrong index or element type
// throws, which fails the test.
const std::vector<uint8_t> &bytes_of(const NotifyVector &vector, int index) {
    return std::get<std::vector<uint8_t>>(vector.elements().at(index));
}
int32_t int_of(const NotifyVector &vector, int index) { return std::get<int32_t>(vector.elements().at(index)); }

// Rows top first: red above, blue below.
std::vector<uint8_t> two_tone(int width, int height, int bytes_per_pixel) {
    // The fill value matters for four bytes per pixel: the fourth byte is not written below and
    // stays 255, an opaque alpha.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * bytes_per_pixel, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows follow each other without padding. For width 32 and four bytes, pixel x = 2 of
            // row 1 starts at (1 * 32 + 2) * 4 = 136.
            uint8_t *p = &pixels[(static_cast<size_t>(y) * width + x) * bytes_per_pixel];
            // With 16 rows, rows 0 to 7 get 220 in red and 20 in blue, and rows 8 to 15 the
            // reverse.
            p[0] = y < height / 2 ? 220 : 20;
            p[1] = 30;
            p[2] = y < height / 2 ? 20 : 220;
        }
    return pixels;
}

TEST(PlayerPayloadRows, AScreenshotReachesTheApplicationAsAJpegOfThePictureOrAsAFailure) {
    struct Case {
        const char *name;
        int width, height, bytes_per_pixel;
        bool encoded;
    };
    const Case cases[] = {
        {"RGBA", 32, 16, 4, true},
        {"RGB", 24, 8, 3, true},
        {"no bytes per pixel", 32, 16, 0, false},
        {"empty picture", 0, 16, 4, false},
    };
    // Each case has its own Player, so nothing carries over from one report to the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Player p;
        // The case with 0 bytes per pixel still gets a real four-byte buffer, while raise() passes
        // the 0 on. Only the parameter is wrong, not the memory behind it. The picture of width 0
        // gives an empty buffer.
        const std::vector<uint8_t> pixels = two_tone(c.width, c.height, c.bytes_per_pixel ? c.bytes_per_pixel : 4);
        p.raise(NOTIFY_SHOOT_VIDEO_SUCCESS, pixels.data(), c.width, c.height, c.bytes_per_pixel);
        std::unique_ptr<NotifyVector> sent = p.sent();
        ASSERT_TRUE(sent);
        if (!c.encoded) {
            // The event was raised as a success; the player turns it into the failure code and
            // drops the values when it can't encode the picture.
            EXPECT_EQ(sent->code(), NOTIFY_SHOOT_VIDEO_FAILED);
            EXPECT_TRUE(sent->elements().empty());
            continue;
        }
        ASSERT_EQ(sent->code(), NOTIFY_SHOOT_VIDEO_SUCCESS);
        EXPECT_EQ(int_of(*sent, 1), c.width);
        EXPECT_EQ(int_of(*sent, 2), c.height);
        EXPECT_EQ(int_of(*sent, 3), 1) << "the format: JPEG";
        const std::vector<uint8_t> &jpeg = bytes_of(*sent, 0);
        int w = 0, h = 0, n = 0;
        // Three channels are requested, so the decoded rows are w * 3 bytes whatever the file
        // holds; n only receives the file's own count. The memory comes from stb and has to go
        // back through stbi_image_free.
        std::unique_ptr<uint8_t, void (*)(void *)> decoded(
            stbi_load_from_memory(jpeg.data(), static_cast<int>(jpeg.size()), &w, &h, &n, 3), stbi_image_free);
        ASSERT_TRUE(decoded) << "a JPEG";
        ASSERT_EQ(w, c.width);
        ASSERT_EQ(h, c.height);
        // One pixel from the middle of the second row and one from the last row but one, both away
        // from the colour edge at half height. For 32 x 16 the top one starts at (1 * 32 + 16) * 3
        // = 144. JPEG is lossy, so the limits 180 and 70 leave room around the painted 220 and 20.
        // Swapped halves or swapped red and blue would fail.
        const uint8_t *top = decoded.get() + (static_cast<size_t>(1) * w + w / 2) * 3;
        const uint8_t *bottom = decoded.get() + (static_cast<size_t>(h - 2) * w + w / 2) * 3;
        EXPECT_GT(top[0], 180);
        EXPECT_LT(top[2], 70);
        EXPECT_LT(bottom[0], 70);
        EXPECT_GT(bottom[2], 180);
    }
}

TEST(PlayerPayloadRows, AFailedScreenshotIsReportedWithoutValues) {
    Player p;
    p.raise(NOTIFY_SHOOT_VIDEO_FAILED);
    std::unique_ptr<NotifyVector> sent = p.sent();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->code(), NOTIFY_SHOOT_VIDEO_FAILED);
    EXPECT_TRUE(sent->elements().empty());
}

TEST(PlayerPayloadRows, RawPictureDataGoesOnAsWidthHeightTypeAndTheBytes) {
    Player p;
    // A 4 x 2 picture in I420 has 8 luma bytes and two chroma planes of 2 bytes each, 12 in all.
    const std::vector<uint8_t> i420 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    p.raise(NOTIFY_VIDEO_RENDER_DATA, 4, 2, i420.data(), static_cast<int64_t>(i420.size()), 2);
    std::unique_ptr<NotifyVector> sent = p.sent();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->code(), NOTIFY_VIDEO_RENDER_DATA);
    // The order changes on the way: raised as width, height, pointer, size, type, it arrives as
    // width, height, type, bytes. Pointer and size have become one element holding a copy of the
    // data.
    EXPECT_EQ(int_of(*sent, 0), 4);
    EXPECT_EQ(int_of(*sent, 1), 2);
    EXPECT_EQ(int_of(*sent, 2), 2);
    EXPECT_EQ(bytes_of(*sent, 3), i420);
}

TEST(PlayerPayloadRows, RawSoundDataCarriesItsFormatAndLayoutAsFlags) {
    struct Case {
        const char *name;
        int format;
        int channels;
        int64_t layout;
        int is_s16, is_stereo;
    };
    // The third row shows that planar 16-bit does not count as the 16-bit format, and the last
    // that six channels give a stereo flag of 0 while the channel count still goes on as 6.
    const Case cases[] = {
        {"16-bit stereo", AV_SAMPLE_FMT_S16, 2, static_cast<int64_t>(AV_CH_LAYOUT_STEREO), 1, 1},
        {"float mono", AV_SAMPLE_FMT_FLT, 1, static_cast<int64_t>(AV_CH_LAYOUT_MONO), 0, 0},
        {"16-bit planar stereo", AV_SAMPLE_FMT_S16P, 2, static_cast<int64_t>(AV_CH_LAYOUT_STEREO), 0, 1},
        {"16-bit 5.1", AV_SAMPLE_FMT_S16, 6, static_cast<int64_t>(AV_CH_LAYOUT_5POINT1), 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Player p;
        // Four bytes serve every format here, because only their unchanged passage is compared.
        std::vector<uint8_t> samples = {9, 8, 7, 6};
        p.raise(NOTIFY_AUDIO_RENDER_DATA, 44100, c.format, c.channels, c.layout, samples.data(),
                static_cast<int64_t>(samples.size()));
        std::unique_ptr<NotifyVector> sent = p.sent();
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->code(), NOTIFY_AUDIO_RENDER_DATA);
        EXPECT_EQ(int_of(*sent, 0), 44100);
        // Format and layout arrive as 0 or 1 instead of the FFmpeg values that were raised. The
        // channel count sits between the two flags.
        EXPECT_EQ(int_of(*sent, 1), c.is_s16);
        EXPECT_EQ(int_of(*sent, 2), c.channels);
        EXPECT_EQ(int_of(*sent, 3), c.is_stereo);
        EXPECT_EQ(bytes_of(*sent, 4), samples);
    }
}

// Rows the player passes on as they come, each with its values in the
// application's order.
TEST(PlayerPayloadRows, ForwardedRowsReachTheApplicationWithTheirValues) {
    Player p;
    // SEI has to be switched on before the first row; the end of the test shows that the same
    // event is swallowed when it is off.
    ASSERT_TRUE(p.player->set_sei_enable(true));
    uint8_t sei_bytes[] = {1, 2, 3};
    // Only data and size are set, as these make up the one element that is sent. The structure
    // points at the local array, so both stay in scope until the last raise.
    AVFrameSideData sei{};
    sei.data = sei_bytes;
    sei.size = sizeof(sei_bytes);
    p.raise(NOTIFY_VIDEO_SEI, &sei);
    EXPECT_EQ(bytes_of(*p.sent(), 0), (std::vector<uint8_t>{1, 2, 3}));

    p.raise(NOTIFY_VIDEO_SIZE_CHANGED, 640, 360);
    auto size = p.sent();
    EXPECT_EQ(int_of(*size, 0), 640);
    EXPECT_EQ(int_of(*size, 1), 360);

    p.raise(NOTIFY_AUDIO_MUTE_CHANGED, 1);
    // Raised as the integer 1, it has to arrive as a bool; std::get would throw on an int.
    EXPECT_TRUE(std::get<bool>(p.sent()->elements().at(0)));

    p.raise(NOTIFY_AUDIO_DEVICE_INTERRUPT, 1, 3);
    auto interrupt = p.sent();
    EXPECT_EQ(int_of(*interrupt, 0), 1);
    EXPECT_EQ(int_of(*interrupt, 1), 3);

    // Only the URL and the retry count are raised as values. The player puts user type and URL
    // type in front of them, which moves the URL to index 2 and the count to index 3.
    p.raise(NOTIFY_STREAM_RECONNECT_START, "http://127.0.0.1/a.flv", 2);
    auto reconnect = p.sent();
    // User type, URL type, URL, retry.
    EXPECT_NE(std::get<std::string>(reconnect->elements().at(2)).find("127.0.0.1"), std::string::npos);
    EXPECT_EQ(int_of(*reconnect, 3), 2);

    // Both values are spelled as int64_t, so that they are raised in the 64-bit type they are read
    // back as.
    p.raise(NOTIFY_DOWNLOAD, int64_t{5000}, int64_t{7000});
    auto download = p.sent();
    EXPECT_EQ(std::get<int64_t>(download->elements().at(0)), 5000);
    EXPECT_EQ(std::get<int64_t>(download->elements().at(1)), 7000);

    p.raise(NOTIFY_FPS, 25);
    EXPECT_EQ(int_of(*p.sent(), 0), 25);

    p.raise(NOTIFY_BITRATE, int64_t{800000});
    EXPECT_EQ(std::get<int64_t>(p.sent()->elements().at(0)), 800000);

    ASSERT_TRUE(p.player->set_sei_enable(false));
    p.raise(NOTIFY_VIDEO_SEI, &sei);
    EXPECT_TRUE(p.sink->take().empty()) << "SEI off: nothing passed on";
}

// Unsupported transform formats are raised per frame: the 1st, 61st and
// 121st reach the application.
TEST(PlayerPayloadRows, TransformWarningsReachTheApplicationOncePerSixty) {
    // One Player serves all arrivals, because the count that decides what is passed on has to
    // carry over between them.
    Player p;
    std::vector<int> forwarded;
    for (int arrival = 1; arrival <= 125; ++arrival) {
        p.raise(NOTIFY_TRANSFORM_FORMAT_UNSUPPORTED);
        // Emptying the sink each round ties a report to its arrival; a report left inside would
        // make every later round count as forwarded. After 1 the next 59 are held back, then 61
        // passes, and 125 rounds end before a fourth one at 181.
        if (!p.sink->take().empty())
            forwarded.push_back(arrival);
    }
    EXPECT_EQ(forwarded, (std::vector<int>{1, 61, 121}));
}

}  // namespace
}  // namespace ZMedia
